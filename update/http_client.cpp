/*
 * Wraps libcurl's easy interface for the two GET calls declared beside it. HttpGet collects a
 * whole body in memory and sorts a curl failure into an HttpFailure; DownloadToFile streams a body
 * into a temporary file and renames it into place. Both first build a Request, which runs the
 * process-wide libcurl setup once, sets the shared headers, protocol and redirect limits and
 * time-outs, and frees the handle and header list when it leaves scope. Each call then adds its
 * own write callback and total time-out and performs the transfer on the calling thread.
 */
#include "update/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/text.h"

namespace zel {

// HttpGet starts every result with this text, so each failure path carries it and callers can
// compare against it.
const char kHttpErrorText[] = "Error";

namespace {

constexpr long kReadPieceBytes = 16384;
constexpr long kMaxRedirects = 5;

bool IsHttpUrl(const std::string& url) {
  auto starts = [&url](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// call_once runs curl_global_init a single time, even when requests start on several threads at
// once.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy handle with the request settings both kinds of request share; releases what it holds.
class Request {
 public:
  // When curl_easy_init fails the handle stays null and no option is set; callers must check
  // handle() first, and the destructor still frees the empty header list.
  Request(const std::string& url, const HttpOptions& options) {
    GlobalInit();
    curl_ = curl_easy_init();
    if (!curl_) return;
    // The tick makes the agent vary per request, for example "Agent123456" at 123456 ms since
    // boot.
    user_agent_ = "Agent" + std::to_string(TickCountMs());
    headers_ = curl_slist_append(headers_, "Accept: */*");
    headers_ = curl_slist_append(headers_, "Cache-Control: no-cache");
    headers_ = curl_slist_append(headers_, "Pragma: no-cache");
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, user_agent_.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Statuses of 400 and above end the transfer with CURLE_HTTP_RETURNED_ERROR, which HttpGet
    // turns into kHttpStatus with the status code.
    curl_easy_setopt(curl_, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its time-outs, as it must when transfers run on worker
    // threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, kReadPieceBytes);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, options.connect_seconds);
    // Fewer than 1 byte per second for stall_seconds aborts the transfer as a time-out.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, options.stall_seconds);
    if (!options.ca_file.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, options.ca_file.c_str());
  }
  ~Request() {
    if (curl_) curl_easy_cleanup(curl_);
    curl_slist_free_all(headers_);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  CURL* handle() const { return curl_; }

 private:
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string user_agent_;
};

// Returning the full byte count tells curl the piece was taken; anything less would end the
// transfer with a write error.
size_t AppendToString(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

struct FileSink {
  int fd;
  bool failed = false;
};

// Loops because write may store only part of the piece, and retries calls interrupted by a signal.
size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<FileSink*>(target);
  size_t total = size * count, done = 0;
  while (done < total) {
    ssize_t n = write(sink->fd, data + done, total - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->failed = true;
      return 0;  // a short count makes curl stop with a write error
    }
    done += size_t(n);
  }
  return total;
}

// The first pair curl passes is the download total and count; the upload pair is ignored. A
// nonzero return aborts with CURLE_ABORTED_BY_CALLBACK.
int ReportProgress(void* target, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  auto* progress = static_cast<const DownloadProgress*>(target);
  return (*progress)(uint64_t(done), uint64_t(total)) ? 0 : 1;
}

}  // namespace

uint32_t TickCountMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Truncated to 32 bits, so the tick wraps to 0 about every 49.7 days.
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

HttpTextResult HttpGet(const std::string& url, const HttpOptions& options) {
  HttpTextResult result;
  result.text = kHttpErrorText;
  if (!IsHttpUrl(url)) {
    result.failure = HttpFailure::kBadAddress;
    return result;
  }
  Request request(url, options);
  if (!request.handle()) {
    result.failure = HttpFailure::kTransfer;
    return result;
  }
  std::string body;
  // The total limit applies to text requests only; DownloadToFile uses download_seconds instead.
  curl_easy_setopt(request.handle(), CURLOPT_TIMEOUT, options.total_seconds);
  curl_easy_setopt(request.handle(), CURLOPT_WRITEFUNCTION, AppendToString);
  curl_easy_setopt(request.handle(), CURLOPT_WRITEDATA, &body);
  switch (curl_easy_perform(request.handle())) {
    case CURLE_OK:
      // The whole body at once, so a character split between two network reads stays whole.
      result.text = FromGbk(body);
      return result;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      result.failure = HttpFailure::kUnreachable;
      return result;
    case CURLE_OPERATION_TIMEDOUT:
      result.failure = HttpFailure::kTimedOut;
      return result;
    case CURLE_HTTP_RETURNED_ERROR:
      result.failure = HttpFailure::kHttpStatus;
      curl_easy_getinfo(request.handle(), CURLINFO_RESPONSE_CODE, &result.status);
      return result;
    default:
      result.failure = HttpFailure::kTransfer;
      return result;
  }
}

std::string HttpGetText(const std::string& url, const HttpOptions& options) { return HttpGet(url, options).text; }

DownloadStatus DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadProgress& progress, const HttpOptions& options) {
  if (!IsHttpUrl(url)) return DownloadStatus::kFailed;
  Request request(url, options);
  if (!request.handle()) return DownloadStatus::kFailed;
  // The process id in the name keeps two processes from writing one temporary file, for example
  // "pkg.zip.part4242".
  std::string part = path + ".part" + std::to_string(getpid());
  FileSink sink{open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (sink.fd < 0) return DownloadStatus::kFailed;
  CURL* curl = request.handle();
  if (options.download_seconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.download_seconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (progress) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    // The address of the caller's function stays valid because curl_easy_perform returns only when
    // the transfer is over.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
  }
  CURLcode code = curl_easy_perform(curl);
  bool ok = code == CURLE_OK && !sink.failed;
  // fsync and close run even after a failed transfer, so the descriptor is always released; the
  // rename happens only once the data is on disk.
  ok = fsync(sink.fd) == 0 && ok;
  ok = close(sink.fd) == 0 && ok;
  if (ok) ok = rename(part.c_str(), path.c_str()) == 0;
  if (!ok) unlink(part.c_str());
  if (ok) return DownloadStatus::kOk;
  // kCancelled only when the progress callback stopped the transfer; any other failure, including
  // a failed rename, is kFailed.
  return code == CURLE_ABORTED_BY_CALLBACK ? DownloadStatus::kCancelled : DownloadStatus::kFailed;
}

}  // namespace zel
