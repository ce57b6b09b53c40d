// What the upload form's POST answers: a plain HTML page (the form works
// without JavaScript), with the run's delete key shown once.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>

void AnswerUploadAccepted(httplib::Response& response, std::int64_t id, const std::string& key);
void AnswerUploadRefused(httplib::Response& response, int status, const std::string& why,
                         std::int64_t existingId);
