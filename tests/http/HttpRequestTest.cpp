// The exact bytes of every kind of request, through a proxy and with
// credentials, against a scripted loopback server.
#include <functional>
#include <vector>

#include "tests/http/HttpTestKit.h"

using namespace httptest;
using testsupport::ScriptedServer;

namespace {
const std::string kOk = "HTTP/1.0 200 OK\r\n\r\nok";
}

using HttpRequest = HttpTest;

TEST_F(HttpRequest, GetWithoutPathSendsExactlyFiveLinesAndTheBlankLine) {
  ScriptedServer server({Answer(kOk)});
  const std::string url = Url(server, "");
  http->Get(url);
  EXPECT_EQ(server.Received(0), RequestHeader("GET / HTTP/1.0"));
  EXPECT_EQ(http->RequestUrl, url + "/");
  EXPECT_EQ(http->Host, "127.0.0.1");
  EXPECT_EQ(http->Port, server.Port());
  EXPECT_FALSE(http->GetConnected());
}

TEST_F(HttpRequest, EveryKindHasItsMethodLinesAndBody) {
  struct Case {
    std::string name;
    std::function<void(TNMHTTP&, const std::string&)> call;
    CmdType kind;
    std::string header, body;
  };
  const std::vector<Case> cases = {
      {"GET", [](TNMHTTP& h, const std::string& u) { h.Get(u); }, cmdGET, RequestHeader("GET /p HTTP/1.0"), ""},
      {"OPTIONS", [](TNMHTTP& h, const std::string& u) { h.Options(u); }, cmdOPTIONS,
       RequestHeader("OPTIONS /p HTTP/1.0"), ""},
      {"HEAD", [](TNMHTTP& h, const std::string& u) { h.Head(u); }, cmdHEAD, RequestHeader("HEAD /p HTTP/1.0"), ""},
      {"POST", [](TNMHTTP& h, const std::string& u) { h.Post(u, "a b&c"); }, cmdPOST,
       RequestHeader("POST /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 7\r\n"), "a+b%26c"},
      {"PUT", [](TNMHTTP& h, const std::string& u) { h.Put(u, "a b&c"); }, cmdPUT,
       RequestHeader("PUT /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 5\r\n"), "a b&c"},
      {"PATCH", [](TNMHTTP& h, const std::string& u) { h.Patch(u, "xy"); }, cmdPATCH,
       RequestHeader("PATCH /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 2\r\n"), "xy"},
      {"COPY", [](TNMHTTP& h, const std::string& u) { h.Copy(u, "/dest"); }, cmdCOPY,
       RequestHeader("COPY /p HTTP/1.0", "127.0.0.1", "", "URI-header: /dest\r\n"), ""},
      {"MOVE", [](TNMHTTP& h, const std::string& u) { h.Move(u, "/dest"); }, cmdMOVE,
       RequestHeader("MOVE /p HTTP/1.0", "127.0.0.1", "", "URI-header: /dest\r\n"), ""},
      {"DELETE", [](TNMHTTP& h, const std::string& u) { h.Delete(u); }, cmdDELETE, RequestHeader("DELETE /p HTTP/1.0"),
       ""},
      {"LINK", [](TNMHTTP& h, const std::string& u) { h.Link(u, "<a>; rel=x"); }, cmdLINK,
       RequestHeader("LINK /p HTTP/1.0", "127.0.0.1", "", "Link: <a>; rel=x\r\n"), ""},
      {"UNLINK", [](TNMHTTP& h, const std::string& u) { h.Unlink(u, "<a>"); }, cmdUNLINK,
       RequestHeader("UNLINK /p HTTP/1.0", "127.0.0.1", "", "Link: <a>\r\n"), ""},
      {"TRACE", [](TNMHTTP& h, const std::string& u) { h.Trace(u, "t"); }, cmdTRACE,
       RequestHeader("TRACE /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 1\r\n"), "t"},
      {"SEARCH", [](TNMHTTP& h, const std::string& u) { h.Search(u, "q=1"); }, cmdSEARCH,
       RequestHeader("SEARCH /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 3\r\n"), "q=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server({Answer(kOk, "\r\n\r\n" + c.body)});
    std::vector<CmdType> successes;
    http->OnSuccess = [&](CmdType kind) { successes.push_back(kind); };
    c.call(*http, Url(server, "/p"));
    EXPECT_EQ(server.Received(0), c.header + c.body);
    EXPECT_EQ(successes, std::vector<CmdType>{c.kind});
    EXPECT_EQ(http->RequestKind, c.kind);
  }
}

TEST_F(HttpRequest, BodiesAreSentWholeWithNulBytesAndBeyond64KiB) {
  std::string data(70000, 'd');
  data[10] = '\0';
  data.back() = 'E';
  ScriptedServer server({Answer(kOk, "ddE")});
  http->Put(Url(server, "/p"), data);
  EXPECT_EQ(server.Received(0), RequestHeader("PUT /p HTTP/1.0", "127.0.0.1", "", "Content-Length: 70000\r\n") + data);
}

TEST_F(HttpRequest, ProxyGetsTheWholeUrlAndTheHostLine) {
  ScriptedServer proxy({Answer(kOk)});
  http->Proxy = "127.0.0.1";
  http->ProxyPort = proxy.Port();
  http->Get("http://h:8080/x");
  EXPECT_EQ(proxy.Received(0), "GET http://h:8080/x HTTP/1.0\r\nProxy-Connection: Keep-Alive\r\nHost: h\r\n" +
                                   RequestHeader("", "").substr(2));
  EXPECT_EQ(http->Port, 8080);  // the request's port; the connection went to the proxy
}

TEST_F(HttpRequest, OptionalLinesFollowTheAcceptLinesInTheirOrder) {
  ScriptedServer server({Answer(kOk)});
  http->HeaderInfo->LocalProgram = "prog/1";
  http->HeaderInfo->LocalMailAddress = "me@h";
  http->HeaderInfo->Cookie = "c=1";
  http->HeaderInfo->Referer = "http://r/";
  http->Get(Url(server, "/"));
  EXPECT_EQ(server.Received(0),
            RequestHeader("GET / HTTP/1.0", "127.0.0.1",
                          "User-Agent: prog/1\r\nFrom: me@h\r\nCookie: c=1\r\nReferer: http://r/\r\n"));
}

TEST_F(HttpRequest, CredentialsAreOneUnbrokenBase64Line) {
  ScriptedServer server({Answer(kOk)});
  http->HeaderInfo->UserId = "Aladdin";
  http->HeaderInfo->Password = "open sesame";
  http->Get(Url(server, "/"));
  EXPECT_EQ(server.Received(0),
            RequestHeader("GET / HTTP/1.0", "127.0.0.1", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"));

  // 60 characters of credentials: two encoder lines, joined.
  ScriptedServer second({Answer(kOk)});
  http->HeaderInfo->UserId = std::string(30, 'u');
  http->HeaderInfo->Password = std::string(29, 'p');
  http->Get(Url(second, "/"));
  const std::string expected = "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1OnBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw";
  EXPECT_EQ(second.Received(0),
            RequestHeader("GET / HTTP/1.0", "127.0.0.1", "Authorization: Basic " + expected + "\r\n"));
}

TEST_F(HttpRequest, NoCredentialsWithoutAPassword) {
  ScriptedServer server({Answer(kOk)});
  http->HeaderInfo->UserId = "user";
  http->Get(Url(server, "/"));
  EXPECT_EQ(server.Received(0), RequestHeader("GET / HTTP/1.0"));
}

TEST_F(HttpRequest, FileModeSendsTheFileUnchangedWithItsSize) {
  const std::string data = "a b&c\r\n\x01\x02";
  const std::string name = dir.File("post.dat");
  WriteFile(name, data);
  ScriptedServer server({Answer(kOk, data)});
  http->OutputFileMode = true;
  http->Header = dir.File("Head.txt");
  http->Post(Url(server, "/form"), name);
  EXPECT_EQ(server.Received(0), RequestHeader("POST /form HTTP/1.0", "127.0.0.1", "", "Content-Length: 9\r\n") + data);
  EXPECT_EQ(ReadFile(dir.File("Head.txt")), "HTTP/1.0 200 OK\r\n\r\n");
  EXPECT_EQ(BodyFile(), "ok");
}
