/*
 * Loads a folder of page files into memory and looks names up in the result. Each test gets a
 * folder with a full set of files plus some that do not belong to the page. The tests show that
 * the listed files are found by exact name, that later changes on disk do not matter, and that an
 * incomplete folder is refused when loading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scores/static_files.h"

namespace {

// Loading fails if one of these is absent, so a file newly required by the page must be added here
// or every test in this file fails.
const char* const kPageFiles[] = {
    "index.html",           "trishot.js",           "trishot.wasm",
    "trishot-media.js",     "trishot-media.data",   "sw.js",
    "manifest.webmanifest", "icons/trishot-64.png", "icons/trishot-128.png",
    "icons/trishot-256.png"};

class StaticFilesTest : public testing::Test {
  protected:
    // Also called by a test in the middle of its work: it wipes the folder first, so each call
    // gives the full set again.
    void SetUp() override {
        // The folder carries the test's name, which keeps tests of this fixture apart when they
        // run at the same time.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("static-files-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        // The subfolders come before the files, because opening a file for writing does not create
        // its folder.
        std::filesystem::create_directories(dir_ / "sub");
        std::filesystem::create_directories(dir_ / "icons");
        for (const char* name : kPageFiles) Write(name, std::string("contents of ") + name);
        // Files beside the page that must never be served.
        Write("secret.txt", "secret");
        Write("sub/index.html", "nested");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test loads it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(StaticFilesTest, ServesTheBuildsFilesWithTheirTypes) {
    std::string error;
    const auto files = StaticFiles::Load(dir_, error);
    ASSERT_TRUE(files) << error;
    struct Case {
        const char* name;
        const char* body;
        const char* type;
    };
    const Case cases[] = {
        {"", "contents of index.html", "text/html; charset=utf-8"},
        {"index.html", "contents of index.html", "text/html; charset=utf-8"},
        {"trishot.js", "contents of trishot.js", "text/javascript; charset=utf-8"},
        {"trishot.wasm", "contents of trishot.wasm", "application/wasm"},
        {"trishot-media.js", "contents of trishot-media.js", "text/javascript; charset=utf-8"},
        {"trishot-media.data", "contents of trishot-media.data", "application/octet-stream"},
        // What installs the page and keeps it offline.
        {"sw.js", "contents of sw.js", "text/javascript; charset=utf-8"},
        {"manifest.webmanifest", "contents of manifest.webmanifest", "application/manifest+json"},
        {"icons/trishot-64.png", "contents of icons/trishot-64.png", "image/png"},
    };
    for (const Case& c : cases) {
        const StaticFile* file = files->Find(c.name);
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_EQ(file->body, c.body) << c.name;
        EXPECT_EQ(file->contentType, c.type) << c.name;
    }
}

TEST_F(StaticFilesTest, NoOtherNameIsServed) {
    std::string error;
    const auto files = StaticFiles::Load(dir_, error);
    ASSERT_TRUE(files) << error;
    // Names are compared as they are: no dots are resolved, no percent signs decoded, no case
    // folded and no space trimmed. The first two names exist on disk and are still not found.
    for (const char* name :
         {"secret.txt", "sub/index.html", "../index.html", "./index.html", "/index.html",
          "index.html/", "INDEX.HTML", "icons/secret.txt", "icons/../secret.txt", "index.html%00",
          "%2e%2e/secret.txt", "trishot.wasm "}) {
        EXPECT_EQ(files->Find(name), nullptr) << name;
    }
    // The view is 11 characters long and includes the zero byte. Code that treated it as a C
    // string would stop after 10 and find the page.
    EXPECT_EQ(files->Find(std::string_view("index.html\0", 11)), nullptr);
}

TEST_F(StaticFilesTest, ReadsAtStartNotPerRequest) {
    std::string error;
    const auto files = StaticFiles::Load(dir_, error);
    ASSERT_TRUE(files) << error;
    Write("index.html", "changed later");
    std::filesystem::remove(dir_ / "trishot.js");
    // The text is the one read by the load, not the one now on disk, and the removed script is
    // still found.
    EXPECT_EQ(files->Find("index.html")->body, "contents of index.html");
    ASSERT_NE(files->Find("trishot.js"), nullptr);
}

TEST_F(StaticFilesTest, AFolderLackingAFileOfThePageIsRefusedAtStart) {
    for (const char* name : kPageFiles) {
        // Puts back the file removed in the round before, so exactly one is absent each time and
        // the error must name that one.
        SetUp();
        std::filesystem::remove(dir_ / name);
        std::string error;
        EXPECT_FALSE(StaticFiles::Load(dir_, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find("missing"), std::string::npos) << error;
    }
    // A folder named as a file is no file.
    SetUp();
    std::filesystem::remove(dir_ / "trishot.wasm");
    std::filesystem::create_directory(dir_ / "trishot.wasm");
    std::string error;
    EXPECT_FALSE(StaticFiles::Load(dir_, error));
    std::filesystem::remove(dir_ / "trishot.wasm");
    // A folder that does not exist is refused as well.
    EXPECT_FALSE(StaticFiles::Load(dir_ / "nowhere", error));
}
