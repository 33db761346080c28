#include <winsock2.h>

#include "platform/CancelSignal.h"

namespace velt {
namespace {

bool SamePeer(const Socket& accepted, const Socket& client) {
    sockaddr_in peer{};
    sockaddr_in local{};
    int peerLen = sizeof peer;
    int localLen = sizeof local;
    return getpeername(static_cast<SOCKET>(accepted.Native()), reinterpret_cast<sockaddr*>(&peer),
                       &peerLen) == 0 &&
           getsockname(static_cast<SOCKET>(client.Native()), reinterpret_cast<sockaddr*>(&local),
                       &localLen) == 0 &&
           peer.sin_port == local.sin_port && peer.sin_addr.s_addr == local.sin_addr.s_addr;
}

}  // namespace

// A connected pair of loopback sockets: WSAPoll waits only on sockets, and a byte sent on one end
// makes the other readable. The pair is made on a listener of our own that lives only meanwhile; a
// connection from anybody else that reaches it first is dropped.
CancelSignal::CancelSignal() {
    constexpr uint32_t kLoopback = 0x7F000001;
    Socket listener;
    if (BindTcp(listener, kLoopback, 0, 4) != 0) return;
    Socket client;
    if (OpenTcpSocket(client) != 0) return;
    StartConnect(client, kLoopback, LocalPort(listener));
    for (int attempt = 0; attempt < 8; ++attempt) {
        SocketWait wait{listener.Native(), kCanRead, 0};
        if (WaitForSockets({&wait, 1}, 2000) <= 0) return;
        Socket accepted;
        if (AcceptConnection(listener, accepted).Status != IoStatus::Done) continue;
        SocketWait connected{client.Native(), kCanWrite, 0};
        if (WaitForSockets({&connected, 1}, 2000) <= 0 || PendingConnectError(client) != 0) return;
        if (!SamePeer(accepted, client)) continue;
        ends_[0] = accepted.Release();
        ends_[1] = client.Release();
        return;
    }
}

CancelSignal::~CancelSignal() {
    for (const NativeSocket end : ends_) Socket owned(end);
}

void CancelSignal::Raise() {
    if (raised_.exchange(true)) return;
    if (ends_[1] != kNoSocket) {
        const char byte = 1;
        send(static_cast<SOCKET>(ends_[1]), &byte, 1, 0);
    }
}

void CancelSignal::Reset() {
    raised_.store(false);
    if (ends_[0] == kNoSocket) return;
    char buffer[16];
    while (recv(static_cast<SOCKET>(ends_[0]), buffer, sizeof buffer, 0) > 0) {
    }
}

}  // namespace velt
