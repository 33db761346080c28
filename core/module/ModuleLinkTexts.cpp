/*
 * Supplies the message texts that ModuleLink returns for module status words and socket error
 * numbers, and makes the image word sum available as a static member. Exchange uses the status
 * texts once a complete response carries a nonzero status, while the socket texts are built into
 * its connect, send and receive errors. A number without a text of its own is put into a generic
 * message, so it still reaches the user.
 */
#include "module/ModuleLink.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt {
namespace {

// One table row. Text points to a string literal, so nothing has to be freed.
struct NumberedText {
    unsigned Number;
    const char* Text;
};

// The texts are keyed by the Windows Sockets numbers that the module tools have always shown.
constexpr NumberedText kSocketErrors[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on nonsocket (VELT Socket May be in use)"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Cannot assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Cannot send after socket shutdown"},
    {10059, "Too many references: cannot splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10091, "The network subsystem is unusable"},
    {10092, "The Windows Sockets DLL cannot support this application"},
    {10093, "Winsock not initialized WSAEDISCON 10101 Disconnect"},
    {11001, "Host not found"},
    {11002, "Nonauthoritative host not found"},
    {11003, "Nonrecoverable error"},
    {11004, "Valid name, no data record of requested type"},
};

}  // namespace

// Unlisted values are shown as at least four hex digits, so 0x1F ends in 001f.
std::string ModuleLink::StatusText(uint16_t status) {
    switch (status) {
        case kStatusBadCommand:
            return "Bad Command";
        case kStatusBadArgument:
            return "Bad Argument";
        case kStatusNotInRun:
            return "Operation Not Allowed in RUN mode";
        case kStatusNotInProg:
            return "Operation Not Allowed in PROG mode";
        case kStatusBusy:
            return "VELT Busy";
        case kStatusFailed:
            return "Operation Failed";
        default:
            return Format("Unknown VELT Error %04x", static_cast<unsigned>(status));
    }
}

// A linear search in which the first match wins, so a number should appear in the table once. The
// returned string is the caller's own copy.
std::string ModuleLink::SocketErrorText(unsigned error) {
    for (const auto& e : kSocketErrors)
        if (e.Number == error) return e.Text;
    // Printed as a signed number: 12345 stays 12345, but 0xFFFFFFFF appears as -1.
    return Format("Unknown Socket Error %d", static_cast<int>(error));
}

uint32_t ModuleLink::WordSum(std::span<const uint8_t> bytes) {
    // The namespace qualifier is needed: a plain WordSum would name this member and call itself
    // without end.
    return velt::WordSum(bytes);
}

}  // namespace velt
