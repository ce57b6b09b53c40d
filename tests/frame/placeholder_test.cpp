/*
 * Checks only that a recording kit can be set up and torn down.
 */
#include <gtest/gtest.h>
#include "support/recording_kit.h"
TEST(Placeholder, Builds) { RecordingKitScope scope; }
