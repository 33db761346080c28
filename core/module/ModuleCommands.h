#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/RioCfg.h"
#include "module/ModuleLink.h"
#include "platform/ErrorText.h"

namespace velt {

inline constexpr uint32_t kProductScanner = 25;  // VELT-AB-RIO-SCAN
inline constexpr uint32_t kProductAdapter = 26;  // VELT-AB-RIO-ADPT, the module this tool configures
inline constexpr uint8_t kFirstVelt2Platform = 4;

// What Identify answers for a module that is no adapter module.
inline constexpr const char* kScannerFoundText =
    "ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)";
inline constexpr const char* kAdapterNotFoundText = "ERROR: VELT-AB-RIO-ADPT Module Not Found";

inline constexpr size_t kHeardRackTblSize = 252;
inline constexpr size_t kGlobalDiagBytes = 312;
inline constexpr size_t kBtDiagBytes = 20;
inline constexpr size_t kImagePieceSize = 4096;  // the image moves in pieces of at most this many bytes
inline constexpr uint16_t kBtDataMaxWords = 64;
inline constexpr uint16_t kBtDataAreaBtw = 2;  // ReadBtData area: BTW data, 64 words per BT module

// Response capacities and offsets inside the identity block.
inline constexpr size_t kIdentityPlatformOffset = 0;
inline constexpr size_t kIdentityProductOffset = 12;
inline constexpr size_t kIdentityNameOffset = 16;
inline constexpr size_t kIdentityNameSize = 32;

uint8_t IdentityPlatform(const IdentityBlock& identity);
uint32_t IdentityProductCode(const IdentityBlock& identity);
// The module name: up to the first NUL, at most 31 characters.
std::string IdentityName(const IdentityBlock& identity);

// Called after each piece of an image read or write: pieces done so far and the number of pieces.
using PieceProgress = std::function<void(int done, int pieces)>;

// Connects to address unless the link is already connected to it, then reads the identity block into
// the link's Identity and checks that the module is an adapter module.
ErrorText Identify(ModuleLink& link, uint32_t address);

ErrorText StartEdits(ModuleLink& link);
ErrorText ClearRioConfig(ModuleLink& link);
ErrorText EndRioEdits(ModuleLink& link);

// Reads the module's image in pieces and checks its length, check pattern and check sum. On a failed
// check the image is all zeros; on a failed exchange it holds zeros and the pieces already read.
ErrorText ReadRioCfg(ModuleLink& link, RioCfg& image, const PieceProgress& progress = {});
// Sets CheckPattern and CheckSum in image, then writes it in pieces; stops at the first failure.
ErrorText WriteRioCfg(ModuleLink& link, RioCfg& image, const PieceProgress& progress = {});

ErrorText ReadHeardRioCfg(ModuleLink& link, std::span<uint8_t, kHeardRackTblSize> dst);
ErrorText ReadGlobalDiag(ModuleLink& link, std::span<uint8_t, kGlobalDiagBytes> dst);
ErrorText ReadModuleDiag(ModuleLink& link, uint16_t btModIdx, std::span<uint8_t, kBtDiagBytes> dst);
// Copies count words (at most 64) into dst, which must hold count * 2 bytes.
ErrorText ReadBtData(ModuleLink& link, uint16_t start, uint16_t count, std::span<uint8_t> dst, uint16_t area);

}  // namespace velt
