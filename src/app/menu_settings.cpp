#include "app/menu_settings.h"

Settings WithMenuValues(Settings base, const MenuValues& values) {
    base.musicVolume = values.musicVolume;
    base.effectsVolume = values.effectsVolume;
    base.fullscreen = values.fullscreen;
    base.scaleMode = values.fitScale ? KitScaleMode::kFit : KitScaleMode::kInteger;
    base.frameDelayMs = values.frameDelayMs;
    base.touchControls = values.touch.mode;
    base.touchSize = values.touch.size;
    base.touchOpacity = values.touch.opacity;
    base.keys = values.keys;
    base.buttons = values.buttons;
    return base;
}

void SaveMenuChange(SettingsFile& file, const MenuValues& before, const MenuValues& after) {
    // Both from the same base: only what the menu changed differs, so a value
    // given on the command line for this run stays out of the file.
    file.SetChanged(WithMenuValues({}, before), WithMenuValues({}, after));
    file.Save();
}
