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
};

// Milliseconds since boot from the monotonic clock: the tick of the user agent and of "?dkj=%d".
uint32_t TickCountMs();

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
