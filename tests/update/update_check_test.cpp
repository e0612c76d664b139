#include "update/update_check.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/text.h"
#include "tests/update/update_fixture.h"

namespace zel {
namespace {

using test::LocalServer;
using test::TempInstallation;

// A fixed day passed into each check, so the date rules never depend on the clock.
constexpr LocalDate kToday{2026, 12, 14};

// Builds a release text in INI form with CRLF line ends: VERSION ver1 to ver4, NAME with dn and an
// optional sha256, and UPDATE_TIP with num followed by numbered tips.
std::string ReleaseText(const char* ver, const char* dn, const std::vector<std::string>& tips,
                        const char* sha256 = nullptr) {
  // Parts missing from `ver` stay 0 because the array starts zeroed.
  int v[4] = {};
  std::sscanf(ver, "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]);
  std::string text = "[VERSION]\r\n";
  for (int i = 0; i < 4; ++i) text += "ver" + std::to_string(i + 1) + "=" + std::to_string(v[i]) + "\r\n";
  text += "[NAME]\r\ndn=" + std::string(dn) + "\r\n";
  if (sha256) text += "sha256=" + std::string(sha256) + "\r\n";
  text += "[UPDATE_TIP]\r\nnum=" + std::to_string(tips.size()) + "\r\n";
  for (size_t i = 0; i < tips.size(); ++i) text += std::to_string(i + 1) + "=" + tips[i] + "\r\n";
  // Sent as GBK, yet the stored tips compare equal to the UTF-8 strings, so the check converts on
  // reading.
  return ToGbk(text);
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // cur is the installed release and Get the last announced one; Date is the last check; the
  // SERVER url is left out when with_url is false.
  void WriteState(int cur, int get, LocalDate date, bool with_url = true) {
    std::string text = "[VERSION]\r\ncur=" + std::to_string(cur) + "\r\nGet=" + std::to_string(get) +
                       "\r\n[Date]\r\nyear=" + std::to_string(date.year) + "\r\nmon=" +
                       std::to_string(date.month) + "\r\nday=" + std::to_string(date.day) + "\r\n";
    if (with_url) text += "[SERVER]\r\nurl=" + server.base() + "\r\n";
    inst.Write("data/dup.isd", text);
  }
  // Small values in the first three fields and an empty fourth field, which is the extra
  // certificate file to trust.
  HttpOptions Quick() const { return HttpOptions{2, 5, 5, ""}; }

  LocalServer server;
  TempInstallation inst;
};

// Per the table, the number follows the first '#', or is the whole answer when there is no '#'. A
// leading space and trailing text are accepted, so "# 8abc" gives 8 and "x#12#13" gives 12. A sign
// is kept, a missing digit fails, and a value beyond int32 fails.
TEST(UpdateIndex, AnnouncedReleaseNumber) {
  struct Case {
    const char* answer;
    bool ok;
    int32_t release;
  } cases[] = {
      {"abc#57", true, 57}, {"57", true, 57},      {"#x", false, 0},      {"x#12#13", true, 12},
      {"# 8abc", true, 8},  {"", false, 0},        {"abc", false, 0},     {"#-3", true, -3},
      {"#", false, 0},      {"#99999999999", false, 0},
  };
  for (const Case& c : cases) {
    // The sentinel shows that a failed parse leaves `release` untouched.
    int32_t release = -1000;
    EXPECT_EQ(ParseIndexAnswer(c.answer, release), c.ok) << c.answer;
    if (c.ok) EXPECT_EQ(release, c.release) << c.answer;
    else EXPECT_EQ(release, -1000) << c.answer;
  }
}

// The index address adds the missing slash to the base, and the release text is update_<n>.rar.
TEST(UpdateIndex, ResourceAddresses) {
  const std::string base = "http://h/softUpdate/zelworks/update/";
  EXPECT_EQ(IndexUrl(base, 12), base + "index_12.php?action=Auto");
  EXPECT_EQ(IndexUrl("http://h/softUpdate/zelworks/update", 12), base + "index_12.php?action=Auto");
  EXPECT_EQ(ReleaseInfoUrl(base, 57), base + "update_57.rar");
  // 4294967295 printed as a signed int gives -1.
  EXPECT_EQ(PackageUrl(base, "zw57.zel", 4294967295u), base + "zw57.zel?dkj=-1");  // the tick as "%d"
  // 新 U+65B0 = E6 96 B0, 版 U+7248 = E7 89 88 in UTF-8.
  EXPECT_EQ(PackageUrl(base, "pkg/新 版.zel", 5), base + "pkg/%E6%96%B0%20%E7%89%88.zel?dkj=5");
  // An absolute package address with an empty base yields an empty string.
  EXPECT_EQ(PackageUrl("", "http://elsewhere/x.zel", 5), "");
}

// Each case resets the state to cur 50 and Get 50, dated the day before. "abc#57" and "57"
// announce 57, so update_57.rar is fetched and its version, name and tips are stored. "#x" does
// not parse, so Get stays 50. Even then the server was asked and answered, and the date moves to
// today.
TEST_F(UpdateCheckTest, IndexAnswersAndTheRecordedRelease) {
  server.Serve(LocalServer::Under("update_57.rar"),
               ReleaseText("2.1.6.0", "zw57.zel", {"修复了圆弧插补", "新增指令"}));
  struct Case {
    const char* answer;
    int32_t get;
    bool newer;
  } cases[] = {{"abc#57", 57, true}, {"57", 57, true}, {"#x", 50, false}};
  for (const Case& c : cases) {
    WriteState(50, 50, LocalDate{2026, 12, 13});
    server.Serve(LocalServer::Under("index_50.php"), c.answer);
    UpdateCheckResult result = RunUpdateCheck(inst.folder(), DateRule::kUpdater, kToday, Quick());
    EXPECT_TRUE(result.asked && result.answered) << c.answer;
    EXPECT_EQ(result.newer_announced, c.newer) << c.answer;
    UpdateState s = LoadUpdateState(inst.folder());
    EXPECT_EQ(s.get, c.get) << c.answer;
    EXPECT_EQ(s.cur, 50) << c.answer;
    // The date is packed as yyyymmdd: 2026·10000 + 12·100 + 14 = 20261214.
    EXPECT_EQ(s.checked.year * 10000 + s.checked.month * 100 + s.checked.day, 20261214) << c.answer;
    if (c.newer) {
      EXPECT_EQ(s.ver, (std::array<int32_t, 4>{2, 1, 6, 0})) << c.answer;
      EXPECT_EQ(s.package_name, "zw57.zel");
      EXPECT_EQ(s.tips, (std::vector<std::string>{"修复了圆弧插补", "新增指令"}));
    }
    // The check only records state; it never writes update.dat.
    EXPECT_FALSE(inst.Exists("data/update.dat")) << c.answer;
  }
  // The release text was fetched for the two answers that announced 57, never for "#x".
  EXPECT_EQ(server.Hits(LocalServer::Under("update_57.rar")), 2);
  EXPECT_EQ(server.Hits(LocalServer::Under("index_50.php")), 3);
  std::vector<std::string> targets = server.Targets();
  // Targets records the full request target, so the query "?action=Auto" is part of it.
  EXPECT_EQ(targets.front(), LocalServer::Under("index_50.php?action=Auto"));
}

// The updater rule asks only when the stored date differs from today. The first run stores today,
// so the second run asks nothing, and the index counts one hit.
TEST_F(UpdateCheckTest, TheUpdaterAsksOnceADay) {
  WriteState(50, 50, LocalDate{2026, 12, 13});
  server.Serve(LocalServer::Under("index_50.php"), "#50");
  for (int run = 0; run < 2; ++run) {
    UpdateCheckResult result = RunUpdateCheck(inst.folder(), DateRule::kUpdater, kToday, Quick());
    EXPECT_EQ(result.asked, run == 0);
    EXPECT_FALSE(result.newer_announced);
  }
  EXPECT_EQ(server.Hits(LocalServer::Under("index_50.php")), 1);
  // Any other stored date asks again, a later one too.
  WriteState(50, 50, LocalDate{2027, 1, 1});
  EXPECT_TRUE(RunUpdateCheck(inst.folder(), DateRule::kUpdater, kToday, Quick()).asked);
}

// kUpdater asks whenever the stored date is not today. kAboutBox asks only when the stored date is
// earlier, by counted days. {0,0,0} is earlier than any day, so both rules ask.
TEST(UpdateDateRule, AboutBoxAsksOnlyWhenTheStoredDateIsEarlier) {
  struct Case {
    LocalDate stored;
    bool updater, about;
  } cases[] = {
      {{2026, 12, 1}, false, false}, {{2026, 11, 30}, true, true}, {{2026, 12, 2}, true, false},
      {{2027, 1, 1}, true, false},   {{0, 0, 0}, true, true},
      // Counted days: 2026·365 + 10·30 + 31 = 739821 = 2026·365 + 11·30 + 1, not earlier.
      {{2026, 11, 31}, true, false},
  };
  const LocalDate today{2026, 12, 1};
  for (const Case& c : cases) {
    EXPECT_EQ(ShouldAskServer(DateRule::kUpdater, c.stored, today), c.updater) << c.stored.month << "/" << c.stored.day;
    EXPECT_EQ(ShouldAskServer(DateRule::kAboutBox, c.stored, today), c.about) << c.stored.month << "/" << c.stored.day;
  }
}

// The stored date lies after today, so the about box does not ask. The result still reflects the
// Get and cur already on disk.
TEST_F(UpdateCheckTest, AboutBoxWithAFutureDateAsksNothingButStillReports) {
  WriteState(50, 57, LocalDate{2027, 3, 1});
  server.Serve(LocalServer::Under("index_50.php"), "#58");
  UpdateCheckResult result = RunUpdateCheck(inst.folder(), DateRule::kAboutBox, kToday, Quick());
  EXPECT_FALSE(result.asked);
  EXPECT_TRUE(result.newer_announced);  // "Get" 57 already differs from "cur" 50
  EXPECT_EQ(server.Hits(LocalServer::Under("index_50.php")), 0);
}

// None of these failures may change dup.isd or create update.dat. "#57" with no release text is a
// 404 on update_57.rar, a removed index is a 404, "error" does not parse, and without a url
// nothing is requested.
TEST_F(UpdateCheckTest, FailedReleaseTextOrErrorAnswerWritesNothing) {
  struct Case {
    const char* what;
    bool with_url;
    const char* index;  // nullptr: 404
  } cases[] = {
      {"release text missing", true, "#57"},
      {"index missing", true, nullptr},
      {"server says Error", true, "error"},
      {"no server set", false, "#57"},
  };
  for (const Case& c : cases) {
    WriteState(50, 50, LocalDate{2026, 12, 13}, c.with_url);
    // The state bytes are captured so any rewrite, even of the date alone, would show.
    const std::string before = inst.Read("data/dup.isd");
    if (c.index)
      server.Serve(LocalServer::Under("index_50.php"), c.index);
    else
      server.Remove(LocalServer::Under("index_50.php"));
    UpdateCheckResult result = RunUpdateCheck(inst.folder(), DateRule::kUpdater, kToday, Quick());
    EXPECT_FALSE(result.newer_announced) << c.what;
    EXPECT_EQ(inst.Read("data/dup.isd"), before) << c.what;
    EXPECT_FALSE(inst.Exists("data/update.dat")) << c.what;
  }
  // Only the first case reaches the release text, and it was not served there.
  EXPECT_EQ(server.Hits(LocalServer::Under("update_57.rar")), 1);
  EXPECT_EQ(server.Hits(LocalServer::Under("index_50.php")), 3);  // not for the missing address
}

// The first check stores ABCDEF from release 57's text. The second check runs a day later, so the
// updater rule asks again. Release 58's text has no sha256, and the stored hash is cleared rather
// than kept.
TEST_F(UpdateCheckTest, ANewReleaseTextReplacesTheAnnouncedHash) {
  server.Serve(LocalServer::Under("index_50.php"), "#57");
  server.Serve(LocalServer::Under("update_57.rar"), ReleaseText("2.1.6.0", "a.zel", {}, "ABCDEF"));
  WriteState(50, 50, LocalDate{2026, 12, 13});
  RunUpdateCheck(inst.folder(), DateRule::kUpdater, kToday, Quick());
  EXPECT_EQ(LoadUpdateState(inst.folder()).package_sha256, "ABCDEF");
  server.Serve(LocalServer::Under("index_50.php"), "#58");
  server.Serve(LocalServer::Under("update_58.rar"), ReleaseText("2.1.7.0", "b.zel", {}));
  RunUpdateCheck(inst.folder(), DateRule::kUpdater, LocalDate{2026, 12, 15}, Quick());
  UpdateState s = LoadUpdateState(inst.folder());
  EXPECT_EQ(s.get, 58);
  EXPECT_EQ(s.package_name, "b.zel");
  EXPECT_EQ(s.package_sha256, "");
}

// Each row fixes the offer for an installed and announced pair while Get 57 differs from cur 50.
// When the first parts differ (1 against 2), no update suits.
TEST(UpdateOfferRule, InstalledAgainstAnnouncedVersion) {
  struct Case {
    FourPartVersion installed;
    std::array<int32_t, 4> announced;
    UpdateOffer offer;
  } cases[] = {
      {{{2, 1, 5, 9}}, {2, 1, 4, 9}, UpdateOffer::kAlreadyLatest},
      {{{2, 1, 5, 0}}, {2, 1, 4, 9}, UpdateOffer::kOffer},
      {{{2, 0, 9, 9}}, {2, 1, 0, 0}, UpdateOffer::kOffer},
      {{{1, 9, 9, 9}}, {2, 0, 0, 0}, UpdateOffer::kNoneSuits},
      {{{2, 1, 4, 9}}, {2, 1, 4, 9}, UpdateOffer::kAlreadyLatest},
  };
  for (const Case& c : cases) {
    UpdateState s;
    s.cur = 50;
    s.get = 57;
    s.ver = c.announced;
    EXPECT_EQ(DecideUpdateOffer(s, c.installed), c.offer) << c.installed.part[0] << "." << c.installed.part[1];
    s.get = s.cur;  // nothing announced beyond the installed release
    EXPECT_EQ(DecideUpdateOffer(s, c.installed), UpdateOffer::kAlreadyLatest);
  }
}

TEST(HttpClient, TextRequestHeadersAndGbkBody) {
  LocalServer server;
  server.Serve("/t", ToGbk("版本#5"));
  EXPECT_EQ(HttpGetText("http://127.0.0.1:" + std::to_string(server.port()) + "/t"), "版本#5");
  httplib::Headers h = server.LastHeaders();
  auto value = [&h](const char* key) {
    auto it = h.find(key);
    return it == h.end() ? std::string() : it->second;
  };
  EXPECT_EQ(value("Accept"), "*/*");
  EXPECT_EQ(value("Pragma"), "no-cache");
  EXPECT_EQ(value("Cache-Control"), "no-cache");
  std::string agent = value("User-Agent");
  ASSERT_GT(agent.size(), 5u);
  EXPECT_EQ(agent.substr(0, 5), "Agent");
  // Every character after the five-letter prefix must be a digit.
  EXPECT_EQ(agent.find_first_not_of("0123456789", 5), std::string::npos) << agent;
  for (const char* url : {"", "ftp://127.0.0.1/t", "file:///etc/passwd", "127.0.0.1/t"})
    EXPECT_EQ(HttpGetText(url), "Error") << url;
}

TEST(HttpClient, HttpsChecksTheCertificate) {
  TempInstallation dir;
  const std::string key = dir.Path("key.pem"), cert = dir.Path("cert.pem");
  const std::string make_cert =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(make_cert.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("#5", "text/plain"); });
  // The port is chosen by the system and returned; the server runs on its own thread until stop.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&server] { server.listen_after_bind(); });
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/t";
  // A certificate nobody vouches for is refused; the one the options trust is accepted.
  EXPECT_EQ(HttpGetText(url, HttpOptions{2, 5, 5, ""}), "Error");
  EXPECT_EQ(HttpGetText(url, HttpOptions{2, 5, 5, cert}), "#5");
  server.stop();
  thread.join();
}

// The backlog lets the kernel complete the connection although accept is never called. With
// options {1, 1, 1} both calls must give up within 8 seconds, and the download must leave no file.
TEST(HttpClient, ASilentServerTimesOut) {
  // A listening socket that never answers: the connection is made, no reply ever comes.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is 0 from the zeroed address, so the kernel picks one and getsockname reads it back.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HttpGetText(url, HttpOptions{1, 1, 1, ""}), "Error");
  TempInstallation inst;
  EXPECT_EQ(DownloadToFile(url, inst.Path("f"), {}, HttpOptions{1, 1, 1, ""}), DownloadStatus::kFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_FALSE(inst.Exists("f"));
  close(fd);
}

// A progress callback returning false cancels, and a 404 fails; both leave "old" in place. A
// complete 1 MiB download replaces it. Afterwards the folder holds four entries: data, tool, the
// fixture's zelworks and f.
TEST(HttpClient, DownloadReplacesOnlyWhenComplete) {
  LocalServer server;
  TempInstallation inst;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  server.Serve("/big", std::string(1 << 20, 'b'));
  inst.Write("f", "old");
  // Keeps the callback's second argument, which must end at the full body size.
  uint64_t last_total = 0;
  EXPECT_EQ(DownloadToFile(base + "/big", inst.Path("f"), [](uint64_t, uint64_t) { return false; }),
            DownloadStatus::kCancelled);
  EXPECT_EQ(DownloadToFile(base + "/missing", inst.Path("f")), DownloadStatus::kFailed);
  EXPECT_EQ(inst.Read("f"), "old");
  EXPECT_EQ(DownloadToFile(base + "/big", inst.Path("f"),
                           [&last_total](uint64_t, uint64_t total) {
                             last_total = total;
                             return true;
                           }),
            DownloadStatus::kOk);
  EXPECT_EQ(inst.Read("f"), std::string(1 << 20, 'b'));
  EXPECT_EQ(last_total, uint64_t(1) << 20);
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::system(("test $(ls -A '" + inst.folder() + "' | wc -l) -eq 4").c_str()), 0);
}

}  // namespace
}  // namespace zel
