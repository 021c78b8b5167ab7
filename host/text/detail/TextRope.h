#pragma once
// A story's UTF-16 text as a balanced tree of chunks (see SumTree.h), with the
// number of paragraph ends (U+000D) and of anchors of objects (U+FFFC, U+0004) in each
// subtree: inserting, erasing, reading a stretch, finding the paragraph ends
// around an index and the anchors before it cost a logarithm of the text plus
// what they touch.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/HostAPI.h"

class HOST_API TextRope {
public:
    TextRope() = default;
    ~TextRope();
    TextRope(const TextRope&) = delete;
    TextRope& operator=(const TextRope&) = delete;
    TextRope(TextRope&& other) noexcept : fRoot(other.fRoot) { other.fRoot = nullptr; }
    TextRope& operator=(TextRope&& other) noexcept;

    int32_t Length() const;
    void Insert(int32_t at, std::u16string_view text);
    // Takes [at, at + n) out and answers it.
    std::u16string Erase(int32_t at, int32_t n);
    // [at, at + n), clipped to the text.
    std::u16string Read(int32_t at, int32_t n) const;
    char16_t At(int32_t at) const;
    // The whole text replaced, in linear time.
    void Assign(std::u16string_view text);

    // The index of paragraph end number k (from 0); -1 when there are fewer.
    int32_t NthBreak(int32_t k) const;
    int32_t BreakCount() const;
    // The last paragraph end before the index and the first at or after it
    // (-1 when there is none), from one walk down: most are found in the
    // chunk of the index.
    void BreaksAround(int32_t at, int32_t* before, int32_t* from) const;

    // Anchors (U+FFFC, U+0004): how many, how many stand before the index, and the
    // index of anchor number k (from 0; -1 when there are fewer).
    int32_t ObjectCount() const;
    int32_t ObjectsBefore(int32_t at) const;
    int32_t NthObject(int32_t k) const;

    struct Node;

private:
    Node* fRoot = nullptr;
};
