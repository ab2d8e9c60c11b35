/*
 * Downloads from a local HTTP server through Download::ToFile and checks both the finished task
 * and the files left on disk. SetUp makes an empty folder, registers routes for a full body, a 404
 * and a body that breaks off, and then starts the server. Run pumps until the download has
 * completed, after which a test compares the target and the folder listing with what was there
 * before. The handlers run on server threads and read the fixture's payload, so it is filled
 * before Start and the server is stopped before the fixture goes away.
 */
#include "engine/net/Download.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

using namespace Engine;
using NetTesting::FakeHttpServer;
using NetTesting::PumpUntil;
namespace fs = std::filesystem;

namespace {

class DownloadTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. An id can come round again, so leftovers are removed before the folder is
        // created.
        folder = fs::temp_directory_path() / ("lanternfall-download-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        target = (folder / "Blueprints.zip").string();
        payload.assign(200000, 'x');
        // A repeating alphabet instead of one letter makes a shifted or reordered piece of the
        // body show up in the comparison: byte 25 is 'z' and byte 26 is 'a' again.
        for (size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<char>('a' + i % 26);
        }
        server.Server().Get("/file", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(payload, "application/zip");
        });
        server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such file", "text/plain");
        });
        // Promises 1000 bytes, sends 500, then hangs up.
        server.Server().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // httplib calls the provider again until 1000 bytes are written. The first call has
            // offset 0 and writes 500, the second has offset 500 and returns false, which breaks
            // off the response.
            response.set_content_provider(1000, "application/zip", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) {
                    return false;
                }
                std::string half(500, 'h');
                sink.write(half.data(), half.size());
                return true;
            });
        });
        server.Start();
    }
    void TearDown() override
    {
        // Stopped before the folder and the fixture's members go, because the handlers capture
        // this.
        server.Stop();
        fs::remove_all(folder);
        AsyncTest::TearDown();
    }

    // Returns the completed task whether it succeeded or not, so the test decides which ending is
    // right. A wait that runs out is recorded as a failure but does not stop the test here.
    Task<HttpResponse> Run(const std::string& path, Download::Progress progress = {})
    {
        HttpRequest request{HttpMethod::Get, server.Url(path)};
        request.timeoutSeconds = 5;
        auto task = Download::ToFile(std::move(request), target, std::move(progress));
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task;
    }

    // A file that cannot be opened reads as an empty string, so a lost target fails the comparison
    // instead of throwing.
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a download starts.
    void WriteEarlierCopy() { std::ofstream(target, std::ios::binary) << "earlier copy"; }

    // Only the target (or nothing) is in the folder: no temporary file stays behind.
    std::vector<std::string> FolderFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    FakeHttpServer server;
    fs::path folder;
    std::string target;
    std::string payload;
};

} // namespace

TEST_F(DownloadTest, ASuccessReportsProgressAndReplacesTheTargetInOneStep)
{
    WriteEarlierCopy();
    std::vector<std::pair<int64_t, int64_t>> reports;
    bool targetUnchangedWhileRunning = true;
    auto task = Run("/file", [&](int64_t downloaded, int64_t total) {
        reports.emplace_back(downloaded, total);
        // Once false this stays false, so a single report that finds the target changed is enough
        // to fail the test.
        targetUnchangedWhileRunning = targetUnchangedWhileRunning && Read(target) == "earlier copy";
    });
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.GetResult().statusCode, 200);
    EXPECT_EQ(Read(target), payload);
    EXPECT_TRUE(targetUnchangedWhileRunning) << "the body goes to a temporary file until the end";
    ASSERT_FALSE(reports.empty());
    // The last report must give 200000 for both numbers. Earlier totals are not checked.
    EXPECT_EQ(reports.back(), (std::pair<int64_t, int64_t>(payload.size(), payload.size())));
    // Equal neighbours are allowed; the count just may not go back.
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].first, reports[i - 1].first);
    }
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Blueprints.zip"}));
}

TEST_F(DownloadTest, AFailingStatusWritesNothingAndKeepsTheBody)
{
    WriteEarlierCopy();
    auto task = Run("/missing");
    // A 404 is still a complete answer, so the task succeeds and the error text arrives in the
    // response body instead of the file.
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.GetResult().statusCode, 404);
    EXPECT_EQ(task.GetResult().body, "no such file");
    EXPECT_EQ(Read(target), "earlier copy");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Blueprints.zip"}));
}

TEST_F(DownloadTest, ADownloadCutOffHalfWayLeavesNoPartialFileAndKeepsTheEarlierCopy)
{
    WriteEarlierCopy();
    auto task = Run("/cut");
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), HttpRequestException);
    EXPECT_EQ(Read(target), "earlier copy");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Blueprints.zip"}));

    // The second round starts without an earlier copy, so the same break must leave the folder
    // empty.
    fs::remove(target);
    auto fresh = Run("/cut");
    ASSERT_TRUE(fresh.IsFaulted());
    EXPECT_TRUE(FolderFiles().empty()) << "no file where there was none";
}

TEST_F(DownloadTest, AnAbortedDownloadLeavesNoTemporaryFile)
{
    server.Stop();
    FakeHttpServer slow;
    std::atomic<bool> release{false};
    slow.Server().Get("/file", [&](const httplib::Request&, httplib::Response& response) {
        // No length is announced. The first call sends 5 bytes to get the download going; the next
        // one waits for release, at most 200 times 10 ms, or about 2 s.
        response.set_chunked_content_provider("application/zip", [&](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write("start", 5);
                return true;
            }
            for (int i = 0; i < 200 && !release; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            sink.done();
            return true;
        });
    });
    slow.Start();
    auto task = Download::ToFile(HttpRequest{HttpMethod::Get, slow.Url("/file")}, target);
    // No earlier copy was written, so a file in the folder can only come from this download.
    // Waiting for it makes the abort hit a download that has begun to write.
    ASSERT_TRUE(PumpUntil([&] { return !FolderFiles().empty(); })) << "the first fragment arrives";
    HttpClient::Main().AbortAll();
    // Checked without pumping again: AbortAll must have canceled the task and removed the file by
    // the time it returns.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(FolderFiles().empty());
    release = true;
}
