// The routes of the board's page: `GET /` and the browser build under /play/.
#pragma once

#include <httplib.h>

#include <string>

#include "scores/store/run_store.h"

// `webDir` is --web's folder (empty: no browser build).
void RegisterPageRoutes(httplib::Server& server, RunStore& store, const std::string& webDir);
