#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace velt {

inline constexpr int kTplMaxParms = 256;
inline constexpr int kTplMaxSelects = 256;
inline constexpr int kTplCfgWords = 64;
inline constexpr int kTplAliasWords = 64;
inline constexpr uint32_t kTplCfgForce = 0x8;  // BtModTpl::Flags: the configuration words are forced

// Kind of a template parameter.
enum class ParmKind : uint8_t { Select = 0, BinUns = 1, BinSgn = 2, BcdUns = 3, BcdSgn = 4 };

struct TplSelect {
    std::array<char, 40> Text;  // at most 39 characters
    uint16_t Value;
};

struct TplParm {
    uint8_t Kind;                   // ParmKind
    std::array<char, 40> ParmDesc;  // at most 39 characters
    uint8_t Row;                    // 0-63
    uint8_t Col;                    // 0-2
    uint8_t Ofs;                    // index into CfgData
    uint8_t Shift;                  // 0-15
    uint16_t Mask;
    uint8_t SgnOfs;    // index into CfgData of the sign of a BcdSgn value
    uint8_t SgnShift;  // 0-15
    int32_t MaxVal;
    int32_t MinVal;
    uint16_t SelCount;
    std::array<TplSelect, kTplMaxSelects> Selects;
};

struct TplAlias {
    std::array<char, 16> Name;  // at most 15 characters; empty: the word has no alias
    std::array<char, 80> Description;
};

// One BT module template as read from its file. About 2.7 MB: hold it in a member or on the heap,
// never on the stack, and create it zeroed (std::make_unique<BtModTpl>(), or NewBtModTpl() below
// where many live at once). Only the template reader writes it: the reader keeps every parameter past
// ParmCount and every select entry past SelCount zero, and relies on that to clear a record quickly.
struct BtModTpl {
    std::array<char, 16> Type;  // the module type name, the file name's stem
    std::array<char, 80> Desc;
    std::array<char, 80> Note;
    uint8_t BtrLen;                              // 0-64
    uint8_t BtwLen;                              // 0-64
    uint8_t CfgLen;                              // 0-64, BtwLen + CfgLen <= 64
    std::array<uint16_t, kTplCfgWords> CfgData;  // element i is BTW word BtwLen + i
    uint8_t MaxCol;
    uint8_t MaxRow;
    std::array<TplParm, kTplMaxParms> Parms;
    uint16_t ParmCount;  // parameters closed by ParmEnd; also the one being filled
    uint32_t Flags;
    std::array<TplAlias, kTplAliasWords> AliasInp;  // alias of BTR data word n
    std::array<TplAlias, kTplAliasWords> AliasOut;  // alias of BTW data word n
};

static_assert(std::is_trivially_copyable_v<BtModTpl>);
static_assert(std::is_standard_layout_v<BtModTpl>);
static_assert(std::is_trivially_default_constructible_v<BtModTpl>);

// A zeroed record from calloc: a block this large comes straight from the system as zero pages, which
// take memory only once written. A template fills a small part of the record, so the many records of
// the plant commands (one a worker thread) cost a few hundred KB each instead of 2.7 MB.
struct FreeBtModTpl {
    void operator()(BtModTpl* tpl) const { std::free(tpl); }
};
using BtModTplPtr = std::unique_ptr<BtModTpl, FreeBtModTpl>;
inline BtModTplPtr NewBtModTpl() {
    // calloc creates the record: it is of a type whose objects need no constructor to begin.
    void* block = std::calloc(1, sizeof(BtModTpl));
    if (block == nullptr) throw std::bad_alloc();
    return BtModTplPtr(static_cast<BtModTpl*>(block));
}

}  // namespace velt
