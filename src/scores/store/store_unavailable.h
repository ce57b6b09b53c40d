// The database behind the store cannot be reached now (down, restarting, the
// connection lost). Nothing was stored: the API answers 503 and never 202, and
// a verifier waits and tries again.
#pragma once

#include "scores/store/run_store.h"

class StoreUnavailable : public StoreError {
  public:
    using StoreError::StoreError;
};
