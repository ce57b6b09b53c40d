// The routes of the board's page: `GET /` and the browser build under /play/.
#pragma once

#include <httplib.h>

#include <string>

#include "scores/store/run_store.h"

// `webDir` is --web's folder (empty: no browser build). Its files are read now: false, with
// the reason in `error`, when the folder lacks one the page needs.
bool RegisterPageRoutes(httplib::Server& server, RunStore& store, const std::string& webDir,
                        std::string& error);
