/*
 * Polls the module over a link that stays open from one poll to the next, and words the outcome
 * for the status line. Poll identifies the module only when there is no connection, then hands the
 * link to the read function. Error is set exactly when Connected is false.
 */
#include "MonitorSession.h"

#include <span>

#include "BtSnapshot.h"
#include "module/Ipv4Address.h"
#include "module/ModuleCommands.h"
#include "platform/Format.h"
#include "platform/VisibleText.h"

namespace velt::mon {
namespace {

std::string Where(uint32_t address, uint16_t port) {
    return Format("%s:%u", FormatIpv4(address).c_str(), unsigned{port});
}

}  // namespace

MonitorSession::MonitorSession(uint32_t address, uint16_t port, ReadFn read, LinkTimeouts timeouts)
    : address_(address), read_(std::move(read)), link_(port, timeouts) {}

PollResult MonitorSession::Poll() {
    PollResult result;
    if (link_.ConnectedIp() == 0) {
        if (auto msg = Identify(link_, address_)) {
            // A module of the wrong kind stays connected after Identify; a monitor reads nothing from it.
            link_.Disconnect();
            result.Error = msg;
            return result;
        }
    }
    // Set before the read, so that a failed read still carries the name; StatusLineText uses it to
    // tell "Reading from ... failed" from "Not connected".
    result.ModuleName = IdentityName(link_.Identity());
    if (auto msg = read_(link_, result.Data)) {
        link_.Disconnect();
        result.Error = msg;
        // The read functions size the buffer before they ask the module, so without this a failed
        // poll would hand on bytes that were not read.
        result.Data.clear();
        return result;
    }
    result.Connected = true;
    return result;
}

ErrorText ReadDiagReading(ModuleLink& link, std::vector<uint8_t>& data) {
    // The buffer gets its full size first, because the span below covers that many bytes from
    // data().
    data.assign(kGlobalDiagBytes, 0);
    return ReadGlobalDiag(link, std::span<uint8_t, kGlobalDiagBytes>(data.data(), kGlobalDiagBytes));
}

ErrorText ReadBtReading(ModuleLink& link, uint16_t btModIdx, std::vector<uint8_t>& data) {
    data.assign(kBtReadingBytes, 0);
    if (auto msg =
            ReadModuleDiag(link, btModIdx, std::span<uint8_t, kBtDiagBytes>(data.data(), kBtDiagBytes)))
        return msg;
    // The start counts words, 64 to a module: index 53 starts at word 3392. The highest index,
    // 1007, gives 64448, which still fits 16 bits.
    const auto start = static_cast<uint16_t>(btModIdx * kBtDataMaxWords);
    return ReadBtData(link, start, kBtDataMaxWords, std::span<uint8_t>(data).subspan(kBtDiagBytes),
                      kBtDataAreaBtw);
}

std::string StatusLineText(const PollResult& result, uint32_t address, uint16_t port) {
    // The name and a message may carry whatever the module sent: shown with control characters escaped.
    const std::string name = VisibleText(result.ModuleName);
    const std::string error = VisibleText(result.Error.value_or("no answer"));
    if (result.Connected)
        return Format("Connected to %s, module %s", Where(address, port).c_str(), name.c_str());
    if (!result.ModuleName.empty())
        return Format("Reading from %s, module %s, failed: %s - trying again", Where(address, port).c_str(),
                      name.c_str(), error.c_str());
    return Format("Not connected to %s: %s - trying again", Where(address, port).c_str(), error.c_str());
}

std::string ConnectingText(uint32_t address, uint16_t port) {
    return "Connecting to " + Where(address, port) + " ...";
}

}  // namespace velt::mon
