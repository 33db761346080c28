/*
 * Plays the module on the far end of a socket pair, in the same thread as the link. Each send on
 * the link's end goes through the wrapper, which lets the fake take the whole requests waiting,
 * pass them to the simulator and queue an answer that a script byte may distort. An answer is
 * therefore in the socket before the link's send returns. Start must run before the link sends,
 * since it registers the one module the wrappers serve.
 */
#include "support/FakeModule.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/LittleEndian.h"

extern "C" ssize_t __real_send(int fd, const void* buf, size_t len, int flags);
extern "C" ssize_t __real_recv(int fd, void* buf, size_t len, int flags);

namespace velt::fuzz {
namespace {

// Set by Start, so the latest started module is the one served.
FakeModule* g_module = nullptr;

enum class Reply { True, Payload, Status, Len, Raw, Split, CloseInside, Silent, Reset };

// Three of ten values leave the answer true. The tens digit splits the last case: 9 gives Silent,
// 19 gives Reset.
Reply ReplyFor(uint8_t op) {
    switch (op % 10) {
        case 0:
        case 1:
        case 2:
            return Reply::True;
        case 3:
            return Reply::Payload;
        case 4:
            return Reply::Status;
        case 5:
            return Reply::Len;
        case 6:
            return Reply::Raw;
        case 7:
            return Reply::Split;
        case 8:
            return Reply::CloseInside;
        default:
            return (op / 10) % 2 == 0 ? Reply::Silent : Reply::Reset;
    }
}

}  // namespace

// Trusts the length field in the sent bytes: anything beyond it is dropped, and a length below the
// header or above what was sent gives an empty payload.
std::span<const uint8_t> TakenPayload(const ServedExchange& e) {
    const auto len = GetLe16(e.Sent, kZmrLenOffset);
    if (!len || *len < kZmrHeaderSize || e.Sent.size() < *len) return {};
    return std::span<const uint8_t>(e.Sent).subspan(kZmrHeaderSize, *len - kZmrHeaderSize);
}

FakeModule::~FakeModule() {
    Close();
    if (g_module == this) g_module = nullptr;
}

int FakeModule::Start() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    linkEnd_ = fds[0];
    fd_ = fds[1];
    g_module = this;
    return linkEnd_;
}

// Closes the fake's end only; the link's end belongs to whoever took it from Start.
void FakeModule::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// Reading clears the limit, so it shortens a single receive; zero means no limit.
size_t FakeModule::TakeReceiveLimit() {
    const size_t limit = receiveLimit_;
    receiveLimit_ = 0;
    return limit;
}

void FakeModule::OnLinkSent() {
    while (fd_ >= 0) {
        // Peeking leaves an incomplete request in the socket, to be looked at again after the
        // link's next send.
        std::array<uint8_t, kZmrHeaderSize> head{};
        if (__real_recv(fd_, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT) != ssize_t{head.size()})
            return;
        const uint16_t len = GetLe16(head, kZmrLenOffset).value_or(0);
        int available = 0;
        if (len < kZmrHeaderSize || ioctl(fd_, FIONREAD, &available) != 0) return Close();
        if (static_cast<size_t>(available) < len) return;  // the rest of the request is still coming
        if (script_.Empty()) return Close();
        const uint8_t op = script_.Byte();
        // Closing with the request unread makes the link see a reset.
        if (ReplyFor(op) == Reply::Reset) return Close();
        std::vector<uint8_t> request(len);
        if (__real_recv(fd_, request.data(), len, MSG_DONTWAIT) != ssize_t{len}) return Close();
        Answer(op, std::move(request));
    }
}

void FakeModule::Answer(uint8_t op, std::vector<uint8_t> request) {
    // The simulator acts on the request before any distortion, so TrueStatus can differ from the
    // status the link is told.
    std::vector<uint8_t> answer = sim_.Handle(request);
    // Guarantees a header to patch and a nonzero divisor for the cuts below.
    if (answer.size() < kZmrHeaderSize) answer.resize(kZmrHeaderSize);
    ServedExchange& e = served_.emplace_back();
    e.TrueStatus = GetLe16(answer, kZmrStatusOffset).value_or(0);
    e.Request = std::move(request);

    bool closeAfter = false;
    switch (ReplyFor(op)) {
        case Reply::True:
        case Reply::Reset:
            break;
        case Reply::Payload:
            for (size_t i = kZmrHeaderSize; i < answer.size(); ++i) answer[i] = script_.Byte();
            break;
        case Reply::Status:
            answer.resize(kZmrHeaderSize);
            PutLe16(answer, kZmrLenOffset, static_cast<uint16_t>(kZmrHeaderSize));
            PutLe16(answer, kZmrStatusOffset, script_.Le16());
            break;
        case Reply::Len:
            PutLe16(answer, kZmrLenOffset, script_.Le16());
            break;
        case Reply::Raw: {
            const size_t n = script_.Byte();
            answer.clear();
            for (size_t i = 0; i < n; ++i) answer.push_back(script_.Byte());
            break;
        }
        // With a 20-byte answer, script byte 45 limits the receive to 5 bytes; 40 gives 0, raised
        // to 1 because 0 would mean no limit.
        case Reply::Split:
            // The link's first receive takes only this much; it must wait for and join the rest.
            receiveLimit_ = std::max<size_t>(1, script_.Byte() % answer.size());
            break;
        case Reply::CloseInside:
            // The remainder is below the answer's size, so at least one byte is always missing.
            answer.resize(script_.Byte() % answer.size());
            closeAfter = true;
            break;
        case Reply::Silent:
            answer.clear();
            break;
    }
    e.Sent = answer;
    // MSG_NOSIGNAL keeps a link end already closed from killing the process with SIGPIPE.
    if (!answer.empty() && __real_send(fd_, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
                               static_cast<ssize_t>(answer.size()))
        closeAfter = true;
    if (closeAfter) Close();
}

}  // namespace velt::fuzz

// The link's send and receive, wrapped at link time in the module harnesses.
extern "C" ssize_t __wrap_send(int fd, const void* buf, size_t len, int flags) {
    // The request must be queued before OnLinkSent looks for it.
    const ssize_t n = __real_send(fd, buf, len, flags);
    velt::fuzz::FakeModule* module = velt::fuzz::g_module;
    if (module != nullptr && fd == module->LinkEnd()) module->OnLinkSent();
    return n;
}

extern "C" ssize_t __wrap_recv(int fd, void* buf, size_t len, int flags) {
    velt::fuzz::FakeModule* module = velt::fuzz::g_module;
    if (module != nullptr && fd == module->LinkEnd()) {
        const size_t limit = module->TakeReceiveLimit();
        if (limit != 0) len = std::min(len, limit);
    }
    return __real_recv(fd, buf, len, flags);
}
