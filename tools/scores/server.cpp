/*
 * Turns one posted form body into a reply: Handle checks the client's rate, the body size, the
 * Data field, percent escapes, the coder and the four-line rows, in that order, and only then
 * merges into the store and encodes the best rows back. The constructor makes Handle the handler
 * of every POST path of an httplib server and adds a logger for what the library refuses by
 * itself. Bind must come before Listen, which serves the socket Bind set up; Stop, called from
 * another thread, makes Listen return. The rate buckets are shared by the worker threads under
 * m_RateLock.
 */
#include "tools/scores/server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <ctime>

#include "engine/net/coder.h"

namespace scores {

namespace {

// FindFormField compares it byte for byte, so a field named "data" is not found.
const char kField[] = "Data";
// Connections waiting to be accepted.
constexpr int kListenQueue = 512;
// Client addresses whose posting rate is remembered at most.
constexpr size_t kMaxClients = 10000;
// Set while a request is answered by our handler, so that the HTTP layer's
// logger only reports what the layer refused on its own.
thread_local bool t_Handled = false;

bool IsDigits(const std::string& text) {
    // An empty string is not a number here, so an empty score line is refused.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Name and theme bytes: present, bounded, no control characters (the
// game's text is windows-1251, so bytes above 127 are letters).
bool IsFieldText(const std::string& text, size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) return false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Tab, carriage return and newline count as control bytes, so a stored name can never add
        // a line when FormatRows writes it back.
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes percent escapes; false for a broken one.
bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        // A '%' needs two more bytes: "%4" at the end of the text gives hi = -1, so the escape
        // counts as broken. lo is read only when hi is valid, so text[i + 2] is never read past
        // the end.
        const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
        if (lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        // Skips both hex digits; the loop's ++i then moves past the second.
        i += 2;
    }
    return true;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    // gmtime_r fills this local tm, so worker threads logging at once share no static buffer.
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Every refusal body ends in a newline; Handle strips it again before logging.
sReply Refuse(int status, const std::string& reason) { return sReply{status, reason + "\n"}; }

}  // namespace

bool FindFormField(const std::string& body, const std::string& name, std::string* value) {
    const std::string key = name + "=";
    size_t pos = 0;
    // Each &-separated field is compared only at its own start, so "XData=1" does not match
    // "Data". The first match wins and its value may be empty: in "a=1&Data=&b=2" the value is "".
    // Running while pos <= size also looks at a trailing empty field.
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        if (body.compare(pos, key.size(), key) == 0 && end - pos >= key.size()) {
            *value = body.substr(pos + key.size(), end - pos - key.size());
            return true;
        }
        pos = end + 1;
    }
    return false;
}

bool ParseRows(const std::string& text, const sServerConfig& config, std::vector<sScoreRow>* rows,
               std::string* error) {
    rows->clear();
    if (text.empty()) {
        *error = "no rows";
        return false;
    }
    if (text.back() != '\n') {
        *error = "the last line is not complete";
        return false;
    }
    // Each row is four lines, each ending in '\n': two rows have eight newlines, and a body with
    // seven is refused before any row is built.
    size_t lines = 0;
    for (char c : text)
        if (c == '\n') ++lines;
    if (lines % 4 != 0) {
        *error = "a row is not complete";
        return false;
    }
    if (lines / 4 > config.maxPostRows) {
        *error = "too many rows (" + std::to_string(lines / 4) + ")";
        return false;
    }
    size_t pos = 0;
    // Each find here succeeds, because the text ends in '\n' and the newlines come in fours, so
    // every row's four calls find one.
    auto nextLine = [&]() {
        const size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        return line;
    };
    while (pos < text.size()) {
        sScoreRow row;
        row.theme = nextLine();
        row.name = nextLine();
        const std::string score = nextLine();
        const std::string difficulty = nextLine();
        // Rows are numbered from 1 in the error messages.
        const size_t index = rows->size() + 1;
        if (!IsFieldText(row.theme, config.maxField) || !IsFieldText(row.name, config.maxField)) {
            *error = "row " + std::to_string(index) + ": bad theme or name";
            return false;
        }
        // Ten digits at most keep stoll inside long long; the INT_MAX test then refuses for
        // example 9999999999, so the cast below cannot overflow. Leading zeros pass: "007" is 7.
        if (!IsDigits(score) || score.size() > 10 || std::stoll(score) > INT_MAX) {
            *error = "row " + std::to_string(index) + ": bad score";
            return false;
        }
        if (difficulty.size() != 1 || difficulty[0] < '0' || difficulty[0] > '2') {
            *error = "row " + std::to_string(index) + ": bad difficulty";
            return false;
        }
        row.score = static_cast<int>(std::stoll(score));
        row.difficulty = difficulty[0] - '0';
        rows->push_back(std::move(row));
    }
    return true;
}

// Writes the same four-line layout ParseRows reads, so an answer parses back into the same rows.
std::string FormatRows(const std::vector<sScoreRow>& rows) {
    std::string text;
    for (const sScoreRow& row : rows)
        text += row.theme + "\n" + row.name + "\n" + std::to_string(row.score) + "\n" +
                std::to_string(row.difficulty) + "\n";
    return text;
}

// m_Coder is built from m_Config.coderSpec because config has already been moved into m_Config;
// this needs m_Config to be declared before m_Coder.
cScoreServer::cScoreServer(cScoreStore& store, sServerConfig config, tLogger logger)
    : m_Store(store),
      m_Config(std::move(config)),
      m_Coder(m_Config.coderSpec),
      m_Logger(std::move(logger)),
      m_Http(std::make_unique<httplib::Server>()) {
    // Plain SO_REUSEADDR (a restart binds at once), not the library's
    // SO_REUSEPORT, which would let another process share the port.
    m_Http->set_socket_options([this](int fd) {
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Bind uses this socket to call listen again with kListenQueue.
        m_ListenSocket = fd;
    });
    // Handle checks the same bound again, for bodies passed to it directly.
    m_Http->set_payload_max_length(m_Config.maxBody);
    // A slow client holds a worker thread for at most five seconds per read or write.
    m_Http->set_read_timeout(5, 0);
    m_Http->set_write_timeout(5, 0);
    // The pattern ".*" matches every path, so a POST anywhere is handled the same way.
    m_Http->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::string client = request.remote_addr;
        // X-Real-IP is taken only from a peer on loopback; any other client's header is ignored,
        // so it cannot choose the address its rate is counted by.
        if (m_Config.behindProxy && (client == "127.0.0.1" || client == "::1") &&
            request.has_header("X-Real-IP"))
            client = request.get_header_value("X-Real-IP");
        const sReply reply = Handle(request.body, client);
        // The logger runs next on this same worker thread, sees the flag and skips this request;
        // Handle has already logged a refusal.
        t_Handled = true;
        response.status = reply.status;
        response.set_content(reply.body, "text/plain");
    });
    m_Http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (!t_Handled && response.status >= 400)
            Log(request.remote_addr, response.status,
                "refused by the HTTP layer: " + request.method + " " + request.path);
        // Cleared for the next request served on this thread.
        t_Handled = false;
    });
}

cScoreServer::~cScoreServer() = default;

void cScoreServer::Log(const std::string& client, int status, const std::string& what) {
    // Lines read: UTC time, client address, HTTP status, then the reason.
    if (m_Logger) m_Logger(UtcNow() + " " + client + " " + std::to_string(status) + " " + what);
}

bool cScoreServer::TakeToken(const std::string& client) {
    // One bucket per client address: it holds up to ratePerMinute tokens, refills at ratePerMinute
    // / 60 per second, and each post takes one. With rate 30, a new client may post 30 times at
    // once, then about once every two seconds.
    if (m_Config.ratePerMinute <= 0) return true;
    const auto now = std::chrono::steady_clock::now();
    const double capacity = m_Config.ratePerMinute;
    const double perSecond = capacity / 60.0;
    std::lock_guard<std::mutex> lock(m_RateLock);
    // Only a client not yet known makes the table grow, so room is made just for that case.
    if (m_Buckets.size() >= kMaxClients && !m_Buckets.count(client)) {
        // Forget the clients whose bucket has filled up again.
        for (auto it = m_Buckets.begin(); it != m_Buckets.end();) {
            const double idle = std::chrono::duration<double>(now - it->second.last).count();
            // A bucket that would be full by now holds no state a fresh bucket would not, so
            // dropping it changes no answer.
            it = it->second.tokens + idle * perSecond >= capacity ? m_Buckets.erase(it) : std::next(it);
        }
        // When every remembered client still has a partly used bucket, the new client is refused
        // rather than growing the table.
        if (m_Buckets.size() >= kMaxClients) return false;
    }
    auto found = m_Buckets.find(client);
    // A new client starts with a full bucket.
    if (found == m_Buckets.end()) found = m_Buckets.emplace(client, sBucket{capacity, now}).first;
    sBucket& bucket = found->second;
    const double idle = std::chrono::duration<double>(now - bucket.last).count();
    // Refill by elapsed time, capped at the capacity: with rate 30, 0.4 tokens left and 2 seconds
    // idle give 1.4, so this post passes and leaves 0.4.
    bucket.tokens = std::min(capacity, bucket.tokens + idle * perSecond);
    bucket.last = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

sReply cScoreServer::Handle(const std::string& body, const std::string& client) {
    sReply reply;
    std::string data;
    std::string reason;
    std::vector<sScoreRow> rows;
    // The rate is checked first, so every post costs a token, even one refused for its content.
    if (!TakeToken(client)) {
        reply = Refuse(429, "too many posts from this address");
    } else if (body.size() > m_Config.maxBody) {
        reply = Refuse(413, "body of " + std::to_string(body.size()) + " bytes is too large");
    } else if (!FindFormField(body, kField, &data)) {
        reply = Refuse(400, "no Data field");
    } else if (data.find('%') != std::string::npos && !Unescape(std::string(data), &data)) {
        reply = Refuse(400, "broken percent escape");
    } else if (!m_Coder.Decode(&data)) {
        reply = Refuse(400, "Data does not decode");
    } else if (!ParseRows(data, m_Config, &rows, &reason)) {
        reply = Refuse(400, reason);
    } else {
        std::vector<sScoreRow> best;
        std::string text;
        // Only a failure of the store gives 500; every refusal before it is the client's and gives
        // 4xx.
        if (!m_Store.MergeAndGetBest(rows, m_Config.answerRows, &best, &reason)) {
            reply = Refuse(500, "store: " + reason);
        } else if (text = FormatRows(best), !m_Coder.Encode(&text)) {
            reply = Refuse(500, "answer does not encode");
        } else {
            reply.body = text;
        }
    }
    // Only refusals are logged, with the trailing newline of their body removed.
    if (reply.status != 200) {
        std::string what = reply.body;
        if (!what.empty() && what.back() == '\n') what.pop_back();
        Log(client, reply.status, what);
    }
    return reply;
}

int cScoreServer::Bind(const std::string& address, int port) {
    // Port 0 lets the system pick a free port, and bind_to_any_port gives back the chosen one.
    const int bound = port == 0 ? m_Http->bind_to_any_port(address.c_str())
                                : (m_Http->bind_to_port(address.c_str(), port) ? port : -1);
    // The library listens with a queue of 5 connections, which drops
    // connections when many clients arrive at once; listen again with a
    // longer one.
    if (bound > 0 && m_ListenSocket >= 0) listen(m_ListenSocket, kListenQueue);
    return bound;
}

bool cScoreServer::Listen() { return m_Http->listen_after_bind(); }

void cScoreServer::Stop() { m_Http->stop(); }

int FreeLoopbackPort() {
    // Binding to port 0 lets the system choose the port; getsockname reads it back. Once the
    // socket is closed, another process may take the port before the caller binds it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace scores
