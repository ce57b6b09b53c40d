// One page showing every picture with its name, for looking the art over.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "text.h"

namespace mkmedia {

struct NamedPicture {
    std::string name;
    Canvas picture;
};

Canvas ContactSheet(Fonts& fonts, const std::vector<NamedPicture>& pictures);

}  // namespace mkmedia
