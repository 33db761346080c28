/*
 * Predicts how one soak cycle must end from the operation and the fault drawn for its connection.
 * Expect walks the commands the operation sends, in order, looking for the faulted one, and
 * FaultText then gives the message that fault causes there, or nothing if the command survives it.
 * The result depends on the two arguments alone.
 */
#include "SoakExpect.h"

#include <vector>

#include "module/ModuleCommands.h"
#include "platform/Format.h"

namespace velt::soak {
namespace {

struct Step {
    ModuleCmd Cmd;
    const char* Caption;
};

// The order is the order of sending. Identify comes first for every operation, so a fault on it
// ends any cycle under the same caption.
std::vector<Step> StepsOf(SoakOp op) {
    const Step identify{ModuleCmd::Identify, "VELT-IP Check"};
    switch (op) {
        case SoakOp::Download:
            return {identify,
                    {ModuleCmd::StartEdits, "Start Edits"},
                    {ModuleCmd::ClearRioConfig, "Clear Rio Config"},
                    {ModuleCmd::WriteRioCfg, "WriteRioCfg"},
                    {ModuleCmd::EndRioEdits, "EndRioEdits"}};
        case SoakOp::Upload:
            return {identify, {ModuleCmd::ReadRioCfg, "ReadRioCfg"}};
        case SoakOp::Identify:
            break;
    }
    return {identify};
}

// The link's message for the fault on cmd; empty when the command still succeeds.
std::string FaultText(const sim::ConnectionFault& fault, ModuleCmd cmd) {
    using sim::FaultKind;
    switch (fault.Kind) {
        case FaultKind::None:
        case FaultKind::Split:
            return {};
        case FaultKind::Close:
            return "VELT TCP Connection Closed Unexpectedly";
        case FaultKind::Reset:
            return "TCP Receive Error 'Connection reset by peer' (10054)";
        case FaultKind::NoAnswer:
            return "VELT Command Timeout";
        case FaultKind::BadCheckSum:
            // Only the configuration read fails on a bad checksum; elsewhere the empty text means
            // success is still expected.
            return cmd == ModuleCmd::ReadRioCfg ? "RioCfg Invalid, CheckSum Invalid" : "";
        case FaultKind::WrongLen:
            if (fault.Len < kZmrHeaderSize)
                return Format("VELT Response Length Invalid (%u)", unsigned{fault.Len});
            // A bare header: an identity of zeros, an image piece too short; the others need no payload.
            if (cmd == ModuleCmd::Identify) return "ERROR: VELT-AB-RIO-ADPT Module Not Found";
            if (cmd == ModuleCmd::ReadRioCfg)
                return Format("ReadRioCfg: pRsp->Len(%u) != (sizeof(ZMR_APP_CMD)+ReqLen)(%u)",
                              unsigned{fault.Len}, static_cast<unsigned>(kZmrHeaderSize + kImagePieceSize));
            return {};
    }
    return {};
}

}  // namespace

Expectation Expect(SoakOp op, const sim::ConnectionFault& fault) {
    Expectation e;
    for (const Step& step : StepsOf(op)) {
        // A fault on a command outside this operation never matches, so an upload with a fault on
        // WriteRioCfg must succeed.
        if (static_cast<uint16_t>(step.Cmd) != fault.Cmd) continue;
        e.FaultHits = fault.Kind != sim::FaultKind::None;
        const std::string text = FaultText(fault, step.Cmd);
        // FaultHits stays true here: the fault struck, yet the cycle must succeed, as with Split.
        if (text.empty()) break;
        e.Success = false;
        e.Caption = step.Caption;
        e.Text = text;
        // The module carries out a request it then answers badly; one it never answers it never saw.
        e.ModuleTakesImage = step.Cmd == ModuleCmd::EndRioEdits && fault.Kind != sim::FaultKind::NoAnswer;
        return e;
    }
    e.ModuleTakesImage = op == SoakOp::Download;
    return e;
}

}  // namespace velt::soak
