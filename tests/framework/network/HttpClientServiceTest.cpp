/*
 * Sends blueprint requests and downloads through the HTTP client service to a fake local server,
 * and checks what goes out, what comes back and how a failure ends the task. The fixture adds the
 * server's routes, puts its address in the config and builds the container. A test then sets the
 * canned answer, sends, and compares what the server stored, what the handler put in its static
 * lists and what the log captured. The answer has to be set before the send, because the route
 * reads it when the request arrives.
 */
#include "NetworkTestSupport.h"

#include "engine/core/Log.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/platform/Paths.h"
#include "framework/core/root/VantorVersion.h"
#include "framework/core/utils/TypeFamily.h"
#include "framework/network/BaseHttpRequest.h"
#include "framework/network/HttpClientService.h"
#include "framework/network/IHttpService.h"
#include "framework/network/WebServiceException.h"
#include "framework/network/records/GetBlueprintRequestData.h"
#include "framework/network/records/GetBlueprintResponseData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::Network;
using Engine::LogCapture;
using Kelvane::Scripts::Utilities::Extension::TypeFamily;

namespace {

// Records what reaches it.
class BlueprintAnswerHandler : public BaseHttpRequest<GetBlueprintResponseData> {
public:
    using Inject = Engine::Inject<ILogService>;
    using BaseHttpRequest::BaseHttpRequest;
    using BaseHttpRequest::Process;

    // Static because the container makes the handlers and a test holds no instance of its own. The
    // lists outlive a test for the same reason, so SetUp empties them.
    static inline std::vector<GetBlueprintResponseData> answers;
    static inline std::vector<int> codes;
    static inline std::vector<std::string> predicted;

    void Process(const GetBlueprintResponseData& response) override { answers.push_back(response); }
    void PredictProcess(const IHttpRequestData& request) override { predicted.push_back(request.ClassName()); }
    void ErrorProcess(int code) override
    {
        // Code 5 is the one this handler deals with itself. For another code the record below is
        // made only if the base call returns, so an exception there leaves the list unchanged.
        if (code != 5) {
            BaseHttpRequest::ErrorProcess(code);
        }
        codes.push_back(code);
    }
};

// A request with no members to write out, used where the send must fail before the server sees
// anything.
struct NoRouteRequestData : HttpRequestData<NoRouteRequestData> {
    template <class M> static void JsonMembers(M&) {}
};

// What the fake game server saw of the last request.
struct Seen {
    // The server runs its route callbacks on its own threads, so they take this lock while filling
    // the fields.
    std::mutex mutex;
    int count = 0;
    std::string path, body, contentType, authorization, version;
    // Kept apart from the value, since a missing header also reads as an empty string.
    bool hasAuthorization = false;
};

class HttpClientServiceTest : public NetworkTesting::NetworkFixture {
protected:
    void SetUp() override
    {
        // Must come first: it creates the container and the server config that the rest of this
        // method uses.
        NetworkFixture::SetUp();
        TypeFamily<BaseHttpRequest<>>::Register<BlueprintAnswerHandler>();
        BlueprintAnswerHandler::answers.clear();
        BlueprintAnswerHandler::codes.clear();
        BlueprintAnswerHandler::predicted.clear();
        // The pattern takes any path under /game/, so a request sent to a wrong route is still
        // recorded and shows up as a path mismatch instead of a bare 404.
        server.Server().Post(R"(/game/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The inner block ends the lock before the answer is made, so a stalled answer
                // does not hold it.
                std::lock_guard lock(seen.mutex);
                ++seen.count;
                seen.path = request.path;
                seen.body = request.body;
                seen.contentType = request.get_header_value("Content-Type");
                seen.hasAuthorization = request.has_header("Authorization");
                seen.authorization = request.get_header_value("Authorization");
                seen.version = request.get_header_value("game-version");
            }
            // This is a copy, so turning a negative status into 200 below leaves the fixture's
            // answer as the test set it.
            auto [status, body] = answer;
            // A negative status is the marker for a slow server: the callback waits until the test
            // sets release, or about two seconds, and then answers normally.
            if (status < 0) {
                Stall();
                status = 200;
            }
            response.status = status;
            response.set_content(body, "application/json");
        });
        server.Server().Get("/files/tables.zip", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(50000, 'z'), "application/zip");
        });
        server.Server().Get("/files/missing.zip",
                            [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        server.Start();
        // The service takes its server address as a constructor argument, so the address has to be
        // in the config before the container makes the service.
        serverConfig->GameServer = server.Url("/game");
        Build();
        http = container->Resolve<IHttpService>();
    }

    // Sends one request and pumps until the task ends, for at most five seconds. It checks that
    // the task completed, not that it succeeded, so tests of failures can use it and inspect the
    // returned task.
    Engine::Task<void> SendBlueprintRequest()
    {
        auto request = std::make_shared<GetBlueprintRequestData>();
        request->Version = "1.0";
        auto task = http->SendAsync<BlueprintAnswerHandler, GetBlueprintResponseData>(request);
        EXPECT_TRUE(Finish(task));
        return task;
    }

    // The answer stays in force for later requests until it is replaced.
    void Answer(int status, std::string body) { answer = {status, std::move(body)}; }

    std::shared_ptr<IHttpService> http;
    Seen seen;
    std::pair<int, std::string> answer{200, "{}"};
};

} // namespace

TEST_F(HttpClientServiceTest, ARequestIsPostedWrappedAndItsAnswerReachesTheHandler)
{
    // The token is set after the service was resolved and changed again further down, so the test
    // also shows that it is read at send time.
    container->Resolve<LocalData::KelvaneLocalData>()->ServerToken.JwtToken = "jwt-secret-value";
    // The two keys differ only in case. The handler must get the object under the lowercase one,
    // although the request itself is wrapped in the capitalised one.
    Answer(200, R"({"data":{"Url":"http://cdn/tables.zip","Hash":"ABC"},"Data":{"Url":"wrong"}})");
    LogCapture log;
    auto task = SendBlueprintRequest();
    ASSERT_TRUE(task.IsSucceeded());

    EXPECT_EQ(seen.path, "/game/blueprint/get");
    EXPECT_EQ(seen.body, R"({"Data":{"Version":"1.0"}})");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.authorization, "Bearer jwt-secret-value");
    EXPECT_EQ(seen.version, VantorVersion::Version());
    ASSERT_EQ(BlueprintAnswerHandler::answers.size(), 1u);
    EXPECT_EQ(BlueprintAnswerHandler::answers[0].Url, "http://cdn/tables.zip");
    EXPECT_EQ(BlueprintAnswerHandler::answers[0].Hash, "ABC");
    EXPECT_EQ(BlueprintAnswerHandler::predicted.size(), 1u) << "PredictProcess runs with the request";
    EXPECT_EQ(log.Count("jwt-secret-value"), 0u);

    // Without a token there is no Authorization header; the handler went back to its pool and is reused.
    container->Resolve<LocalData::KelvaneLocalData>()->ServerToken.JwtToken = "";
    ASSERT_TRUE(SendBlueprintRequest().IsSucceeded());
    EXPECT_FALSE(seen.hasAuthorization);
    // Two sends have run by now. A total of one shows that the second took the first one's
    // handler, and zero active shows that it was given back again.
    auto pool = container->Resolve<Engine::PlaceholderFactory<BlueprintAnswerHandler>>()->Pool();
    EXPECT_EQ(pool->NumTotal(), 1u);
    EXPECT_EQ(pool->NumActive(), 0u);
}

// The capitalised key is not the payload key of an answer. Such an answer is still valid JSON with
// status 200, so the send succeeds and the handler is simply not called; compare the malformed
// answers below, which fail.
TEST_F(HttpClientServiceTest, APayloadUnderAnotherNameReachesNoHandler)
{
    Answer(200, R"({"Data":{"Url":"u","Hash":"h"}})");
    ASSERT_TRUE(SendBlueprintRequest().IsSucceeded());
    EXPECT_TRUE(BlueprintAnswerHandler::answers.empty());
}

TEST_F(HttpClientServiceTest, ErrorAnswersGoToTheirCodeAndFailTheSend)
{
    struct Case {
        int status;
        const char* body;
        // Zero where no game error code was taken from the answer, as for a 400 that is not JSON
        // or for the 404 and 500 rows.
        int expectedErrorCode;
        // An empty string means that the row makes no claim about the log.
        const char* expectedLine;
        std::vector<int> handlerCodes;
    };
    // With status 400 a JSON object is read as a game error: code 5 reaches the handler and is
    // recorded, while 77 is unknown to it and leaves the list empty. An object without a code
    // counts as 500. For other statuses the body only matters to the log, where a token is masked
    // and a body that is not JSON is given by its size: the HTML text has 6 + 4 + 7 = 17 bytes.
    const Case cases[] = {
        {400, R"({"Code":5,"Message":"bad otp"})", 5, "request receive error code: 5-bad otp", {5}},
        {400, R"({"Code":101})", 101, "Code 101: NotFound error", {}},
        {400, R"({})", 500, "Code 500: Unknown error", {}},
        {400, R"({"Code":1001})", 1001, "Code 1001: InvalidBlueprint error", {}},
        {400, R"({"Code":77})", 77, "Didn't implement status Code: 77 for BlueprintAnswerHandler", {}},
        {400, "not json", 0, "", {}},
        {404,
         R"({"RefreshToken":"rt-secret"})",
         0,
         "/game/blueprint/get- Request finished Successfully, but the server sent an error. Status Code: 404-Not Found "
         "Message: {\"RefreshToken\":\"***\"}",
         {}},
        {500, "<html>oops</html>", 0, "Status Code: 500-Internal Server Error Message: (17 bytes)", {}},
    };
    for (const Case& c : cases) {
        // The list is static, so without this the 5 recorded by the first row would still be there
        // for the next ones.
        BlueprintAnswerHandler::codes.clear();
        Answer(c.status, c.body);
        // A new capture for each row, so that a line logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        auto task = SendBlueprintRequest();
        ASSERT_TRUE(task.IsFaulted()) << c.body;
        auto failure = FailureOf<WebServiceException>(task);
        ASSERT_TRUE(failure) << c.body;
        EXPECT_EQ(failure->FailureKind(), WebServiceException::Kind::Status);
        EXPECT_EQ(failure->StatusCode(), c.status);
        EXPECT_EQ(failure->ErrorCode(), c.expectedErrorCode) << c.body;
        if (*c.expectedLine != '\0') {
            EXPECT_TRUE(log.Contains(c.expectedLine)) << c.body;
        }
        EXPECT_EQ(BlueprintAnswerHandler::codes, c.handlerCodes) << c.body;
        EXPECT_TRUE(BlueprintAnswerHandler::answers.empty());
        EXPECT_EQ(log.Count("rt-secret"), 0u);
    }
}

TEST_F(HttpClientServiceTest, MalformedAnswersFailTheSend)
{
    // Not JSON, an array instead of an object, a number where text belongs, and text where the
    // payload object belongs. The status is 200 throughout, so the failure comes from reading the
    // body.
    for (const char* body : {"not json at all", "[1,2]", R"({"data":{"Url":5}})", R"({"data":"text"})"}) {
        Answer(200, body);
        auto task = SendBlueprintRequest();
        ASSERT_TRUE(task.IsFaulted()) << body;
        auto failure = FailureOf<WebServiceException>(task);
        ASSERT_TRUE(failure) << body;
        EXPECT_EQ(failure->FailureKind(), WebServiceException::Kind::MalformedAnswer) << body;
    }
    // A payload that is only partly readable must not reach the handler either.
    EXPECT_TRUE(BlueprintAnswerHandler::answers.empty());
}

TEST_F(HttpClientServiceTest, ATimeOutAndARefusedConnectionAreLoggedAndFailTheSend)
{
    Answer(-1, "{}");
    // Shorter than the roughly two seconds the route stalls and the five seconds the helper waits,
    // so the client's own time-out is what ends the send.
    container->Resolve<NetworkConfig>()->HttpRequestTimeout = 0.3;
    LogCapture log;
    auto timedOut = SendBlueprintRequest();
    // Lets the stalled callback return at its next 10 ms check instead of waiting out its full
    // limit.
    release = true;
    ASSERT_TRUE(timedOut.IsFaulted());
    auto failure = FailureOf<WebServiceException>(timedOut);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->FailureKind(), WebServiceException::Kind::TimedOut);
    EXPECT_TRUE(log.Contains("Request " + server.Url("/game/blueprint/get") + " Error"));
    EXPECT_TRUE(log.Contains("Status Code: "));
    EXPECT_TRUE(log.Contains("Message: "));
    EXPECT_TRUE(log.Contains("Content: "));

    serverConfig->GameServer = "http://127.0.0.1:" + std::to_string(NetTesting::ClosedPort());
    // The service resolved in SetUp was made with the earlier address, so changing the config is
    // not enough and a new one is built by hand.
    auto fresh = std::make_shared<HttpClientService>(serverConfig->GameServer, container->Resolve<NetworkConfig>(),
                                                     container->Resolve<ILogService>(), container,
                                                     container->Resolve<LocalData::KelvaneLocalData>());
    auto refused =
        fresh->SendAsync<BlueprintAnswerHandler, GetBlueprintResponseData>(std::make_shared<GetBlueprintRequestData>());
    ASSERT_TRUE(Finish(refused));
    auto error = FailureOf<WebServiceException>(refused);
    ASSERT_TRUE(error);
    // A refused connection has a kind of its own, so callers can tell it from a time-out.
    EXPECT_EQ(error->FailureKind(), WebServiceException::Kind::Transport);
}

TEST_F(HttpClientServiceTest, BadRequestsFailBeforeAnythingIsSent)
{
    auto noRoute =
        http->SendAsync<BlueprintAnswerHandler, GetBlueprintResponseData>(std::make_shared<NoRouteRequestData>());
    // There is no pumping before this check: the task must already have failed when SendAsync
    // returns.
    ASSERT_TRUE(noRoute.IsFaulted());
    try {
        noRoute.GetResult();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "BlueprintAnswerHandler didn't define yet!!!");
    }

    // Schemes other than HTTP. The constructor accepts the address, and it is the send that fails.
    for (const char* address : {"file:///etc", "ftp://127.0.0.1", "javascript:alert(1)"}) {
        HttpClientService other(address, container->Resolve<NetworkConfig>(), container->Resolve<ILogService>(),
                                container, container->Resolve<LocalData::KelvaneLocalData>());
        auto task = other.SendAsync<BlueprintAnswerHandler, GetBlueprintResponseData>(
            std::make_shared<GetBlueprintRequestData>());
        ASSERT_TRUE(task.IsFaulted()) << address;
        EXPECT_THROW(task.GetResult(), Engine::ArgumentException) << address;
    }
    // Covers the whole test, since the count starts at zero with each fixture.
    EXPECT_EQ(seen.count, 0);
}

TEST_F(HttpClientServiceTest, DownloadsLandInThePersistentFolderAndFailuresKeepTheEarlierCopy)
{
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("lanternfall-net-dl-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // This setting is global to the process, so it is put back at the end of the test.
    Engine::Paths::SetDataFolder(folder.string());
    const std::string target = http->GetDownloadPath("Blueprints_v1.0.zip");
    EXPECT_EQ(target, folder.string() + "/Blueprints_v1.0.zip");

    std::vector<std::pair<int64_t, int64_t>> progress;
    LogCapture log;
    // The query stands for a signed address: its value must not turn up in the log, which is
    // checked after both downloads.
    auto done = http->Download(server.Url("/files/tables.zip?sig=secret"), "Blueprints_v1.0.zip",
                               [&](int64_t downloaded, int64_t total) { progress.emplace_back(downloaded, total); });
    ASSERT_TRUE(Finish(done));
    ASSERT_TRUE(done.IsSucceeded());
    EXPECT_EQ(std::filesystem::file_size(target), 50000u);
    ASSERT_FALSE(progress.empty());
    // The last report has to show the complete size on both sides.
    EXPECT_EQ(progress.back(), (std::pair<int64_t, int64_t>(50000, 50000)));
    EXPECT_TRUE(log.Contains("Download " + target + " Done!"));

    // Uses the same file name as the good download, so writing the 404 answer over it would change
    // the size checked below. The empty callback shows that progress reports are optional.
    auto missing = http->Download(server.Url("/files/missing.zip"), "Blueprints_v1.0.zip", {});
    ASSERT_TRUE(Finish(missing));
    auto failure = FailureOf<WebServiceException>(missing);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->StatusCode(), 404);
    EXPECT_EQ(std::filesystem::file_size(target), 50000u) << "the earlier copy stays";
    EXPECT_TRUE(
        log.Contains("Request finished Successfully, but the server sent an error. Status Code: 404-Not Found"));
    EXPECT_EQ(log.Count("secret"), 0u);

    // A parent step, an absolute path, a path that enters a subfolder and then climbs two levels,
    // and an empty name. The third resolves to ../escape.zip, so looking at the start of the name
    // alone would not catch it.
    for (const char* outside : {"../escape.zip", "/tmp/escape.zip", "a/../../escape.zip", ""}) {
        auto refused = http->Download(server.Url("/files/tables.zip"), outside, {});
        ASSERT_TRUE(refused.IsFaulted()) << outside;
        EXPECT_THROW(refused.GetResult(), Engine::ArgumentException) << outside;
    }
    Engine::Paths::SetDataFolder("");
    std::filesystem::remove_all(folder);
}
