#pragma once
// HTTP GET against the update server: short texts and file downloads. Plain HTTP and HTTPS (with the
// certificate checked); the proxy comes from the usual environment variables (http_proxy, https_proxy,
// no_proxy). Every request has time-outs, so a dead or silent server never hangs a caller.
#include <cstdint>
#include <functional>
#include <string>

namespace zel {

// The text every failed text request returns.
extern const char kHttpErrorText[];  // "Error"

struct HttpOptions {
  long connect_seconds = 10;  // to reach the server
  long total_seconds = 30;    // a whole text request (not file downloads, which may be large)
  long stall_seconds = 30;    // a transfer that moves no byte this long is given up
  std::string ca_file;        // certificates an https server is checked against; "" = the system's
  long download_seconds = 0;  // a whole file download; 0 for no limit (packages may be large)
};

// Milliseconds since boot from the monotonic clock: the tick of the user agent and of "?dkj=%d".
uint32_t TickCountMs();

// Why a request failed.
enum class HttpFailure {
  kNone,
  kBadAddress,   // not http:// or https://
  kUnreachable,  // no name, no connection
  kTimedOut,     // no connection or no whole answer in time
  kHttpStatus,   // the server answered with an error status
  kTransfer,     // the answer broke off or could not be read
};

struct HttpTextResult {
  std::string text;  // the body converted from GBK; "Error" on a failure
  HttpFailure failure = HttpFailure::kNone;
  long status = 0;   // the HTTP status of a kHttpStatus failure
};

// Requests `url`: its body, or the failure.
HttpTextResult HttpGet(const std::string& url, const HttpOptions& options = {});

// Requests `url` and returns its body converted from GBK, or "Error" on any failure: an address that is
// not http:// or https://, no connection, an HTTP error status, a failed or timed-out read.
std::string HttpGetText(const std::string& url, const HttpOptions& options = {});

// Called with the bytes done and the total (0 while unknown); returning false cancels the download.
using DownloadProgress = std::function<bool(uint64_t done, uint64_t total)>;

enum class DownloadStatus { kOk, kFailed, kCancelled };

// Fetches `url` into `path`. The body goes to a temporary file beside `path` that replaces it only when
// the whole body has arrived, so a failed or cancelled download leaves `path` as it was.
DownloadStatus DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadProgress& progress = {},
                              const HttpOptions& options = {});

}  // namespace zel
