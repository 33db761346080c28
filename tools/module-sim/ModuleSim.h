#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/RioCfg.h"
#include "module/ModuleCommands.h"

namespace velt::sim {

inline constexpr size_t kBtwWordsPerModule = 64;
// The largest request the module takes: a WriteRioCfg piece.
inline constexpr size_t kMaxRequestLen = kZmrHeaderSize + 4 + kImagePieceSize;

struct SimIdentity {
    uint8_t Platform = 4;
    uint32_t ProductCode = kProductAdapter;
    std::string Name = "VELT-SIM";
};

// Everything the simulated module holds: what it is, the image it stores, and what it hears on RIO.
struct ModuleState {
    SimIdentity Identity;
    RioCfg StoredImage{};  // served by ReadRioCfg; replaced by a checked image at EndRioEdits
    std::array<uint8_t, kHeardRackTblSize> HeardRackTbl{};
    std::array<uint8_t, kGlobalDiagBytes> GlobalDiag{};
    std::array<std::array<uint8_t, kBtDiagBytes>, kBtModCount> BtDiagTbl{};
    std::vector<uint16_t> BtwData = std::vector<uint16_t>(kBtModCount * kBtwWordsPerModule);

    // Marks a BT module as heard: its bit in GlobalDiag and its diagnostic record.
    void SetHeardBt(int btModIdx, uint8_t btwMinLen, uint8_t btwMaxLen, uint8_t btrLen);
};

// Faults injected on purpose. The handler puts Status and Len faults into its answers; the TCP loop
// applies the others.
struct SimFaults {
    std::map<uint16_t, uint16_t> StatusFor;  // command -> status code answered instead of the command
    std::map<uint16_t, uint16_t> LenFor;     // command -> Len written into the answer (bytes sent to match)
    std::set<uint16_t> NoAnswerFor;          // commands read but never answered
    std::set<uint16_t> SplitFor;             // commands answered in two halves with a delay between
    int SplitDelayMs = 300;
    std::set<uint16_t> CloseOn;  // commands answered with half an answer, then the connection closes
    std::set<uint16_t> ResetOn;  // commands read, then the connection is reset (RST) without an answer
    unsigned CloseAfter = 0;     // close each connection after this many answered requests; 0 = never
    int AnswerDelayMs = 0;       // every answer waits this long before it is sent (a slow module)
    bool BadCheckSum = false;    // ReadRioCfg serves the image with one byte changed (its check sum fails)
    bool KeepsOldImage = false;  // EndRioEdits answers as done, but the module keeps the image it had
};

// The image byte that BadCheckSum changes: inside the second piece, away from the check pattern.
inline constexpr size_t kBadCheckSumOffset = 5000;

// A small plant for users and tests: an empty stored image and a few heard racks and BT modules.
ModuleState DefaultModuleState(SimIdentity identity = {});

// The module as a pure function from request bytes to response bytes, holding the module's state.
class ModuleSim {
  public:
    ModuleSim() : State(DefaultModuleState()) {}
    explicit ModuleSim(ModuleState state) : State(std::move(state)) {}

    ModuleState State;
    SimFaults Faults;
    // When set, every request handled is kept in Recorded, byte for byte.
    bool RecordRequests = false;
    std::vector<std::vector<uint8_t>> Recorded;

    // The answer to one whole request (exactly its Len bytes). Empty for a request that is no message.
    std::vector<uint8_t> Handle(std::span<const uint8_t> request);
    // The same with the faults of one connection in place of the module's own.
    std::vector<uint8_t> Handle(std::span<const uint8_t> request, const SimFaults& faults);

    [[nodiscard]] bool Editing() const { return editing_; }
    [[nodiscard]] const RioCfg& PendingImage() const { return pending_; }

  private:
    std::vector<uint8_t> Answer(uint16_t cmd, std::span<const uint8_t> payload, const SimFaults& faults,
                                uint16_t& status);

    bool editing_ = false;
    RioCfg pending_{};
};

// The command's name, or its number.
std::string CommandName(uint16_t cmd);
// A command by name ("ReadRioCfg") or number (294, 0x126); nothing for anything else.
std::optional<uint16_t> ParseCommand(const std::string& text);
// One line for the request log: command, Len, Seq and what the payload asks for.
std::string DescribeRequest(std::span<const uint8_t> request);

}  // namespace velt::sim
