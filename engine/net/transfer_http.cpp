/*
 * Runs one HTTP POST at a time on a worker thread through libcurl's multi interface. Send first
 * resets the object, which stops and joins any transfer still running, then rebuilds the address
 * and starts Run with its own copy of the request. The caller polls GetState until the transfer
 * leaves the running state and then reads GetBody. Run publishes its multi handle under m_WakeLock
 * so that StopWorker can wake a waiting poll, and Finish stores the body under m_BodyLock before
 * releasing the final state.
 */
#include "engine/net/transfer_http.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "engine/base/log.h"

namespace vok {

namespace {

const char kSender[] = "cTransferHTTP";
const char kUserAgent[] = "Mozilla/4.0 (compatible; quorpa)";
// The longest a stop request waits for the worker to notice, and the wait
// of the worker between two looks at the network.
constexpr int kPollMs = 100;

// libcurl is set up once per process, from the main thread, before the
// first worker exists.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only the text is folded to lowercase, so the prefix must already be lowercase.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

struct sReceived {
    CURL* easy = nullptr;
    std::string body;
    bool tooLong = false;
};

// Body bytes as they arrive. A status other than 200 or a body beyond the
// cap ends the transfer at once.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<sReceived*>(user);
    long status = 0;
    curl_easy_getinfo(received->easy, CURLINFO_RESPONSE_CODE, &status);
    // A body that comes with any status but 200 is not kept. Returning fewer bytes than offered
    // makes libcurl end the transfer with a write error.
    if (status != 200) return 0;
    const size_t n = size * count;
    // Written as a subtraction so the check cannot overflow; the body never grows past kMaxBody,
    // so the difference never wraps.
    if (n > cTransferHTTP::kMaxBody - received->body.size()) {
        received->tooLong = true;
        return 0;
    }
    received->body.append(data, n);
    return n;
}

// The failure state of a transfer that ended with `code`.
int StateOfCode(CURLcode code) {
    switch (code) {
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return cTransferHTTP::e_BadAddress;
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return cTransferHTTP::e_ConnectFailed;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return cTransferHTTP::e_Disconnected;
        case CURLE_OPERATION_TIMEDOUT:
            return cTransferHTTP::e_TimedOut;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // an answer without a status line
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:
            return cTransferHTTP::e_BadAnswer;
        // Every code not listed counts as a network failure, including CURLE_FAILED_INIT, which
        // Run sets when the multi interface fails.
        default:
            return cTransferHTTP::e_NetworkFailure;
    }
}

// Deleters that release each libcurl object on every return path from Run.
struct sSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct sEasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct sMultiFree {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

cTransferHTTP::sTarget cTransferHTTP::ParseUrl(const std::string& url) {
    sTarget target;
    std::string rest = url;
    const size_t slashes = url.find("//");
    if (slashes != std::string::npos) {
        // Only an "https:" scheme, in any case, turns TLS on. Any other text before "//" is read
        // as plain HTTP, and without "//" the whole URL is taken as host and path.
        target.tls = StartsWithNoCase(url, "https:");
        rest = url.substr(slashes + 2);
    }
    if (target.tls) target.port = kDefaultTlsPort;
    const size_t slash = rest.find('/');
    target.host = rest.substr(0, slash);
    if (slash != std::string::npos) target.path = rest.substr(slash);
    const size_t colon = target.host.find(':');
    bool portValid = true;
    if (colon != std::string::npos) {
        const std::string digits = target.host.substr(colon + 1);
        target.host.resize(colon);
        long port = 0;
        // The port may have at most five digits, so the value always fits in a long.
        portValid = !digits.empty() && digits.size() <= 5;
        for (char c : digits) {
            if (!std::isdigit(static_cast<unsigned char>(c))) portValid = false;
            port = port * 10 + (c - '0');
        }
        portValid = portValid && port >= 1 && port <= 65535;
        if (portValid) target.port = static_cast<int>(port);
    }
    target.valid = portValid && !target.host.empty();
    return target;
}

const char* cTransferHTTP::GetWarning(int state) {
    switch (state) {
        case e_NotFound:
            return "Fail: url not found (error 404)\n";
        case e_BadAnswer:
            return "Fail: url invalid\n";
        case e_NetworkFailure:
            return "Fail: WinSocket\n";
        case e_BadAddress:
            return "Fail: url transfromation\n";
        case e_ConnectFailed:
            return "Fail: connection failed\n";
        case e_Disconnected:
            return "Fail: disconnected\n";
        case e_TimedOut:
            return "Fail: no answer in time\n";
        default:
            return "Fail: unknown reason\n";
    }
}

cTransferHTTP::cTransferHTTP() { InitCurlOnce(); }

cTransferHTTP::~cTransferHTTP() { StopWorker(); }

bool cTransferHTTP::StopWorker() {
    // False when no worker was started or it has already been joined.
    if (!m_Worker.joinable()) return false;
    m_Stop = true;
    m_Aborted = true;
    {
        // The lock keeps Run from clearing and freeing the handle between this check and the
        // wakeup; Run clears m_Multi under the same lock before it removes and frees the handle.
        std::lock_guard<std::mutex> lock(m_WakeLock);
        if (m_Multi) curl_multi_wakeup(static_cast<CURLM*>(m_Multi));
    }
    m_Worker.join();
    return true;
}

void cTransferHTTP::Reset() {
    if (StopWorker()) GetState();  // logs the failure 5 of the stopped transfer
    // This runs only after the join, so no worker can still Finish into the fields cleared here.
    m_State = e_Idle;
    m_WarningDone = false;
    m_Stop = false;
    m_Aborted = false;
    std::lock_guard<std::mutex> lock(m_BodyLock);
    m_Body.clear();
}

int cTransferHTTP::GetState() const {
    const int state = m_State.load(std::memory_order_acquire);
    // Only failure states are logged, and the exchange makes sure each failure is logged once,
    // however often it is read.
    if (state != e_Idle && state != e_Running && state != e_Finished && !m_WarningDone.exchange(true))
        LogWarning(kSender, "%s", GetWarning(state));
    return state;
}

std::string cTransferHTTP::GetBody() const {
    std::lock_guard<std::mutex> lock(m_BodyLock);
    return m_Body;
}

void cTransferHTTP::Send(const std::string& body, const std::string& url) {
    Reset();
    const sTarget target = ParseUrl(url);
    if (!target.valid) {
        m_State = e_BadAddress;
        return;
    }
    sJob job;
    // The address is rebuilt with the port always written out.
    job.url = std::string(target.tls ? "https://" : "http://") + target.host + ":" +
              std::to_string(target.port) + target.path;
    job.host = target.host;
    job.body = body;
    // The worker gets its own copies of host, body and timeout, so a later change to m_TimeoutMs
    // does not affect a running transfer.
    job.timeoutMs = m_TimeoutMs;
    // Set before the thread starts, so a GetState right after Send already reports the transfer as
    // running.
    m_State = e_Running;
    m_Worker = std::thread(&cTransferHTTP::Run, this, std::move(job));
}

void cTransferHTTP::Finish(int state, std::string body) {
    {
        std::lock_guard<std::mutex> lock(m_BodyLock);
        m_Body = std::move(body);
    }
    // The release store comes after the body is in place, so a reader whose acquire load sees the
    // final state also sees the body.
    m_State.store(state, std::memory_order_release);
}

void cTransferHTTP::Run(sJob job) {
    std::unique_ptr<CURL, sEasyFree> easy(curl_easy_init());
    std::unique_ptr<CURLM, sMultiFree> multi(curl_multi_init());
    if (!easy || !multi) return Finish(e_NetworkFailure, std::string());

    // The header lines besides those libcurl writes from the options below
    // (User-Agent, Content-Length); an empty "Name:" drops a line it would
    // add of its own.
    curl_slist* raw = nullptr;
    for (const std::string& line :
         {std::string("Content-Type: application/x-www-form-urlencoded"), "Host: " + job.host,
          std::string("Connection: close"), std::string("Accept:"), std::string("Expect:")})
        raw = curl_slist_append(raw, line.c_str());
    std::unique_ptr<curl_slist, sSlistFree> headers(raw);
    if (!headers) return Finish(e_NetworkFailure, std::string());

    sReceived received;
    received.easy = easy.get();
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    // Only HTTP and HTTPS are allowed, and the path is sent as given, without libcurl folding "."
    // or ".." segments.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS; job.body lives until Run returns, which is after the
    // transfer ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    // No signals: a libcurl transfer in a worker thread must not use them for its timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // An announced size over the cap fails the transfer at once; OnBody enforces the cap for
    // bodies that come without a size.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
    if (job.timeoutMs > 0) {
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.timeoutMs);
    }
    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return Finish(e_NetworkFailure, std::string());
    {
        std::lock_guard<std::mutex> lock(m_WakeLock);
        // Published only once the easy handle has been added, so that StopWorker can wake the poll
        // below.
        m_Multi = multi.get();
    }

    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        if (m_Stop) break;
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            result = message->data.result;
            done = true;
        }
        if (done || m_Stop) break;
        // Nothing is running and no completion message came, so the transfer is treated as an
        // answer that never arrived.
        if (running == 0) {
            result = CURLE_GOT_NOTHING;
            break;
        }
        // Waits up to kPollMs or until curl_multi_wakeup, so a stop is seen within one round of
        // the loop.
        if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    long status = 0;
    // Read before the handle is removed; the value is 0 when no status line ever arrived.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    {
        std::lock_guard<std::mutex> lock(m_WakeLock);
        // Cleared before the handle is removed and before the multi handle is freed at the end of
        // scope, which closes the gap StopWorker guards against.
        m_Multi = nullptr;
    }
    curl_multi_remove_handle(multi.get(), e);

    int state = e_Finished;
    // The order of these checks matters, and a stop wins over all of them. Example: with a 404
    // answer OnBody refuses the body and libcurl reports a write error, but the status check comes
    // first and gives e_NotFound rather than e_BadAnswer.
    if (m_Aborted || (m_Stop && !done))
        state = e_Aborted;
    else if (received.tooLong)
        state = e_BadAnswer;
    else if (status != 0 && status != 200)
        state = status == 404 ? e_NotFound : e_BadAnswer;
    else if (result != CURLE_OK)
        state = StateOfCode(result);
    else if (status != 200)
        state = e_BadAnswer;
    Finish(state, std::move(received.body));
}

}  // namespace vok
