/*
 * Plays the module's side of the command protocol. Handle decodes the header, then either answers
 * with an injected status or lets Answer carry out the command on State, and finally builds the
 * response header and applies a Len fault. An edit runs from StartEdits through optional
 * ClearRioConfig and WriteRioCfg calls to EndRioEdits. It works on pending_, so ReadRioCfg keeps
 * serving the old stored image until the edit ends well. The text helpers at the end translate
 * commands for option parsing and the request log.
 */
#include "ModuleSim.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "model/RioModel.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::sim {
namespace {

struct NamedCommand {
    ModuleCmd Cmd;
    const char* Name;
};

// Searched in both directions, by CommandName and by ParseCommand. A command without a row here is
// logged as a number and can be given only as a number.
constexpr NamedCommand kCommandNames[] = {
    {ModuleCmd::Identify, "Identify"},
    {ModuleCmd::ReadHeardRioCfg, "ReadHeardRioCfg"},
    {ModuleCmd::StartEdits, "StartEdits"},
    {ModuleCmd::ClearRioConfig, "ClearRioConfig"},
    {ModuleCmd::EndRioEdits, "EndRioEdits"},
    {ModuleCmd::ReadRioCfg, "ReadRioCfg"},
    {ModuleCmd::WriteRioCfg, "WriteRioCfg"},
    {ModuleCmd::ReadBtData, "ReadBtData"},
    {ModuleCmd::ReadGlobalDiag, "ReadGlobalDiag"},
    {ModuleCmd::ReadModuleDiag, "ReadModuleDiag"},
};

std::vector<uint8_t> Bytes(std::span<const uint8_t> from) {
    return {from.begin(), from.end()};
}

}  // namespace

void ModuleState::SetHeardBt(int btModIdx, uint8_t btwMinLen, uint8_t btwMaxLen, uint8_t btrLen) {
    // An index outside the table is ignored, so neither the mask nor a record is touched.
    if (btModIdx < 0 || btModIdx >= kBtModCount) return;
    const size_t maskOffset = kGlobalDiagHeardMasks + 4 * static_cast<size_t>(BtRack(btModIdx));
    // The bit is the index within a group of 16: index 18 gives bit 2, mask 0x0004. The four mask
    // bytes per rack hold two 16-bit words, and only the first is set here. LivePlant accepts a
    // bit in either.
    const auto bit = static_cast<uint16_t>(1u << (btModIdx % 16));
    // Or-ing into the word already there keeps the other modules of the rack heard.
    PutLe16(GlobalDiag, maskOffset, static_cast<uint16_t>(GetLe16(GlobalDiag, maskOffset).value_or(0) | bit));
    auto& rec = BtDiagTbl[static_cast<size_t>(btModIdx)];
    // Clearing first removes what an earlier call or a live update left in the record.
    rec.fill(0);
    rec[kBtDiagBtwMin] = btwMinLen;
    rec[kBtDiagBtwMax] = btwMaxLen;
    rec[kBtDiagBtr] = btrLen;
    // LivePlant takes these two times as the bases its changing values swing around.
    PutLe16(rec, kBtDiagBtwTime, 20);
    PutLe16(rec, kBtDiagBtrTime, 25);
}

ModuleState DefaultModuleState(SimIdentity identity) {
    ModuleState state;
    state.Identity = std::move(identity);
    RioModel empty;
    // Starts from the image of a fresh RioModel rather than from zero bytes, so whatever that
    // model sets up by itself is in the stored image too.
    state.StoredImage = empty.Cfg;
    // A name that is too long is cut, and the last byte of VeltName stays as the empty model left
    // it.
    std::copy_n(state.Identity.Name.begin(),
                std::min(state.Identity.Name.size(), state.StoredImage.VeltName.size() - 1),
                state.StoredImage.VeltName.begin());
    // Has to follow the name, so that the sum is taken over the finished image.
    ApplyCheckSum(state.StoredImage);

    state.GlobalDiag[0] = 1;               // heard at 115.2 kbaud
    state.HeardRackTbl[0] = 0x83;          // rack 00, full
    state.HeardRackTbl[4] = 0x81;          // rack 01, quarters 0-1
    state.HeardRackTbl[2 * 4 + 2] = 0x83;  // rack 02, quarters 2-3
    state.SetHeardBt(BtModIndex(0, 0, 0), 10, 10, 12);
    state.SetHeardBt(BtModIndex(0, 3, 1), 4, 8, 64);
    state.SetHeardBt(BtModIndex(1, 2, 0), 64, 64, 1);
    // Neighbouring words differ, so a read from the wrong start is noticed. With 64 words a
    // module, module 1 begins at word 64, which holds 64 * 7 + 1 = 449.
    for (size_t i = 0; i < state.BtwData.size(); ++i) state.BtwData[i] = static_cast<uint16_t>(i * 7 + 1);
    return state;
}

// The payload comes without its header. An empty result can mean success or refusal, so the caller
// has to look at status to tell them apart.
std::vector<uint8_t> ModuleSim::Answer(uint16_t cmd, std::span<const uint8_t> payload,
                                       const SimFaults& faults, uint16_t& status) {
    status = 0;
    const auto bad = [&status](uint16_t code) {
        status = code;
        return std::vector<uint8_t>{};
    };
    switch (static_cast<ModuleCmd>(cmd)) {
        case ModuleCmd::Identify: {
            std::vector<uint8_t> id(kIdentitySize, 0);
            id[kIdentityPlatformOffset] = State.Identity.Platform;
            PutLe32(id, kIdentityProductOffset, State.Identity.ProductCode);
            const std::string& name = State.Identity.Name;
            // The buffer starts as zeros and the copy stops one byte short of the field, so the
            // name is always followed by a zero.
            std::copy_n(name.begin(), std::min(name.size(), kIdentityNameSize - 1),
                        id.begin() + kIdentityNameOffset);
            return id;
        }
        case ModuleCmd::ReadHeardRioCfg:
            return Bytes(State.HeardRackTbl);
        case ModuleCmd::StartEdits:
            editing_ = true;
            // Editing begins with a copy, so bytes that are never written keep their stored
            // values. A second StartEdits takes a new copy and drops the writes made so far.
            pending_ = State.StoredImage;
            return {};
        case ModuleCmd::ClearRioConfig:
            if (!editing_) return bad(kStatusFailed);
            // Only the pending image is wiped, and the edit stays open for the writes that follow.
            std::memset(&pending_, 0, sizeof pending_);
            return {};
        case ModuleCmd::WriteRioCfg: {
            if (!editing_) return bad(kStatusFailed);
            const auto offset = GetLe32(payload, 0);
            // A missing offset must be refused before subspan(4), which is undefined on a shorter
            // payload.
            if (!offset) return bad(kStatusBadArgument);
            const auto data = payload.subspan(4);
            // The offset is tested first because the unsigned subtraction would wrap for an offset
            // beyond the image. An offset equal to kRioCfgSize passes only with no data.
            if (*offset > kRioCfgSize || data.size() > kRioCfgSize - *offset) return bad(kStatusBadArgument);
            std::copy(data.begin(), data.end(), ImageBytes(pending_).begin() + *offset);
            return {};
        }
        case ModuleCmd::EndRioEdits:
            if (!editing_) return bad(kStatusFailed);
            // The edit is closed before the check, so a bad check sum ends it too and the client
            // has to begin again with StartEdits.
            editing_ = false;
            // The module keeps only an image that passes its own check.
            if (!HasValidCheckSum(pending_)) return bad(kStatusFailed);
            if (!faults.KeepsOldImage) State.StoredImage = pending_;
            return {};
        case ModuleCmd::ReadRioCfg: {
            const auto offset = GetLe32(payload, 0);
            const auto len = GetLe32(payload, 4);
            // The same order of tests keeps the subtraction from wrapping. A length of 0 is
            // accepted and gives an empty piece.
            if (!offset || !len || *len > kImagePieceSize || *offset > kRioCfgSize ||
                *len > kRioCfgSize - *offset)
                return bad(kStatusBadArgument);
            std::vector<uint8_t> piece = Bytes(ImageBytes(State.StoredImage).subspan(*offset, *len));
            // Turns the image offset into an index in this piece: a read of 200 bytes from 4900
            // has byte 5000 at index 100. Only the copy is changed, so the stored image keeps its
            // valid sum.
            if (faults.BadCheckSum && kBadCheckSumOffset >= *offset && kBadCheckSumOffset - *offset < *len)
                piece[kBadCheckSumOffset - *offset] ^= 0x01;
            return piece;
        }
        case ModuleCmd::ReadBtData: {
            const auto start = GetLe16(payload, 0);
            const auto count = GetLe16(payload, 2);
            const auto area = GetLe16(payload, 4);
            // Start and count are in words, not bytes, and the range must end inside BtwData. An
            // accepted count of 10 answers with 20 bytes.
            if (!start || !count || !area || *area != kBtDataAreaBtw || *count > kBtDataMaxWords ||
                size_t{*start} + *count > State.BtwData.size())
                return bad(kStatusBadArgument);
            std::vector<uint8_t> words(size_t{*count} * 2);
            for (size_t i = 0; i < *count; ++i) PutLe16(words, 2 * i, State.BtwData[*start + i]);
            return words;
        }
        case ModuleCmd::ReadGlobalDiag:
            return Bytes(State.GlobalDiag);
        case ModuleCmd::ReadModuleDiag: {
            const auto idx = GetLe16(payload, 0);
            if (!idx || *idx >= kBtModCount) return bad(kStatusBadArgument);
            return Bytes(State.BtDiagTbl[*idx]);
        }
    }
    // Each case above returns, so only a command without a case gets here.
    return bad(kStatusBadCommand);
}

std::vector<uint8_t> ModuleSim::Handle(std::span<const uint8_t> request) {
    return Handle(request, Faults);
}

std::vector<uint8_t> ModuleSim::Handle(std::span<const uint8_t> request, const SimFaults& faults) {
    const auto header = DecodeHeader(request);
    // The request must be exactly as long as its header says. One with bytes missing or left over
    // gets an empty result and is not recorded.
    if (!header || header->Len != request.size()) return {};
    if (RecordRequests) Recorded.emplace_back(request.begin(), request.end());

    uint16_t status = 0;
    std::vector<uint8_t> payload;
    // A status fault skips Answer altogether, so State does not change. If StartEdits is answered
    // this way, no edit opens and a following WriteRioCfg fails with kStatusFailed.
    if (auto fault = faults.StatusFor.find(header->Cmd); fault != faults.StatusFor.end()) {
        status = fault->second;
    } else {
        payload = Answer(header->Cmd, request.subspan(kZmrHeaderSize), faults, status);
    }

    std::vector<uint8_t> response(kZmrHeaderSize + payload.size());
    ZMR_APP_CMD out;
    out.Len = static_cast<uint16_t>(response.size());
    out.Magic = kZmrMagic;
    out.Cmd = header->Cmd;
    out.Seq = header->Seq;
    out.Status = status;
    std::copy(payload.begin(), payload.end(), response.begin() + kZmrHeaderSize);
    if (auto fault = faults.LenFor.find(header->Cmd); fault != faults.LenFor.end()) {
        // The announced length is what goes out; a Len below the header still sends the header.
        out.Len = fault->second;
        // With a Len of 100, an answer of 40 bytes is padded with 60 zeros; with a Len of 30 it is
        // cut to 30.
        response.resize(std::max<size_t>(fault->second, kZmrHeaderSize), 0);
    }
    // Written last, once Len is final. The resize never goes below the header size, so the header
    // still fits.
    EncodeHeader(response, out);
    return response;
}

std::string CommandName(uint16_t cmd) {
    for (const auto& c : kCommandNames)
        if (static_cast<uint16_t>(c.Cmd) == cmd) return c.Name;
    // The decimal number can be read back by ParseCommand.
    return std::to_string(cmd);
}

// Names must match exactly, including case. A number need not belong to a known command, so faults
// can also be set on commands missing from the table.
std::optional<uint16_t> ParseCommand(const std::string& text) {
    for (const auto& c : kCommandNames)
        if (text == c.Name) return static_cast<uint16_t>(c.Cmd);
    unsigned value = 0;
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Refuses a bare "0x", trailing characters as in "294x", and values that would be cut by the
    // narrowing to 16 bits.
    if (first == last || ec != std::errc() || ptr != last || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string DescribeRequest(std::span<const uint8_t> request) {
    const auto header = DecodeHeader(request);
    if (!header) return Format("malformed request of %zu bytes", request.size());
    std::string line = Format("cmd=%u %s len=%u seq=%u", unsigned{header->Cmd},
                              CommandName(header->Cmd).c_str(), unsigned{header->Len}, unsigned{header->Seq});
    const auto payload = request.subspan(kZmrHeaderSize);
    switch (static_cast<ModuleCmd>(header->Cmd)) {
        case ModuleCmd::ReadRioCfg:
            // A field the payload is too short to hold is logged as 0; the len printed before it
            // tells the difference.
            line += Format(" offset=%u length=%u", GetLe32(payload, 0).value_or(0),
                           GetLe32(payload, 4).value_or(0));
            break;
        case ModuleCmd::WriteRioCfg:
            // The first four payload bytes are the offset, so a payload of 104 logs bytes=100. The
            // size test keeps the subtraction from wrapping.
            line += Format(" offset=%u bytes=%zu", GetLe32(payload, 0).value_or(0),
                           payload.size() >= 4 ? payload.size() - 4 : 0);
            break;
        case ModuleCmd::ReadBtData:
            line +=
                Format(" start=%u count=%u area=%u", unsigned{GetLe16(payload, 0).value_or(0)},
                       unsigned{GetLe16(payload, 2).value_or(0)}, unsigned{GetLe16(payload, 4).value_or(0)});
            break;
        case ModuleCmd::ReadModuleDiag:
            line += Format(" index=%u", unsigned{GetLe16(payload, 0).value_or(0)});
            break;
        default:
            if (!payload.empty()) line += Format(" payload=%zu bytes", payload.size());
            break;
    }
    return line;
}

}  // namespace velt::sim
