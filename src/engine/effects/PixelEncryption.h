#pragma once
// Scrambling the colour bytes of a picture with a password, so that a picture saved in
// a lossless full-colour format can be restored by whoever knows the password.
//
// The cipher is TEA (Wheeler and Needham's Tiny Encryption Algorithm: 64-bit blocks, a
// 128-bit key, 32 cycles) in counter mode. The colour bytes of the picture are taken as
// one stream, row by row from the top (in memory order within a row; alpha, the unused
// byte of 32-bit RGB and row padding are left out), so that row y starts at y times the
// colour bytes of a row. Byte i of the stream is XORed with byte i mod 8 of the block
// TEA makes of the counter i / 8 (its low 32 bits as the block's first word, its high
// bits as the second; the words give their bytes lowest first). Each block of pixels
// thus meets its own key stream, and no outline of the picture shows through; running
// the same operation with the same key restores the bytes exactly.
//
// The key is derived from the password as typed, spaces kept: its Windows-1252 bytes,
// or its UTF-8 bytes when a character has none there (AnsiText.h), hashed with SHA-256;
// the first 16 bytes of the hash are the key's four words, lowest byte first. The
// picture carries no trace of the key: a wrong password gives other noise, not an error.
#include <array>
#include <cstddef>
#include <cstdint>

#include <QString>

#include "engine/pixels/Bitmap.h"

namespace lumo {

using TeaKey = std::array<uint32_t, 4>;

// One block enciphered by TEA, the reference the fast path is held to.
void teaEncryptBlock(uint32_t& v0, uint32_t& v1, const TeaKey& key);

// `blocks` blocks of the key stream from counter `first` on, 8 bytes each, into `out`.
void teaKeyStream(const TeaKey& key, uint64_t first, size_t blocks, uint8_t* out);

TeaKey teaKeyOfPassword(const QString& password);

// Formats whose colour bytes can be scrambled: every one but palette pixels (whose
// indices would point past the palette) and float pixels (which would become NaN).
bool canEncryptPixels(PixelFormat format);

// XORs the colour bytes of `picture` with the key stream of `key`, splitting the rows
// between the cores. False, with the picture unchanged, for a format that cannot be
// scrambled. Decrypting is the same operation.
bool encryptPixels(Bitmap& picture, const TeaKey& key);
bool decryptPixels(Bitmap& picture, const TeaKey& key);

}  // namespace lumo
