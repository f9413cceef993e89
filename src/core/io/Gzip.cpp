/*
 * Packs and unpacks whole gzip byte strings in memory through zlib. Compressing and decompressing
 * each wrap the input in a stream, initialise it and hand it, with zlib's own step function, to
 * one shared loop that gathers the output in chunks. A guard frees zlib's memory whether that loop
 * returns or throws.
 */
#include "core/io/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

namespace pitfold::Gzip {
namespace {

/// The largest window, plus the flag that asks for gzip's header and checksum.
constexpr int WindowBits = MAX_WBITS + 16;
constexpr int MemoryLevel = 8;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// The stream points into `input`, which must outlive it. It is returned before zlib's init call,
// because zlib's state keeps a pointer back to the stream it was set up with.
z_stream StreamOver(std::string_view input) {
    if (input.size() > std::numeric_limits<int>::max()) throw GzipError("The data is too large.");
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = uInt(input.size());
    return stream;
}

std::string Drain(z_stream& stream, int (*step)(z_stream*, int), int flush, size_t maxBytes) {
    std::string output;
    std::array<char, 1 << 15> buffer;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = buffer.size();
        status = step(&stream, flush);
        // Input that ends early makes zlib report Z_BUF_ERROR, so a cut-off stream ends here
        // instead of looping forever.
        if (status != Z_OK && status != Z_STREAM_END) throw GzipError("The compressed data is damaged or cut short.");
        output.append(buffer.data(), buffer.size() - stream.avail_out);
        // Checked after each chunk, so the output passes the limit by at most one 32 KiB buffer.
        if (output.size() > maxBytes) throw GzipError(fmt::format("The data unpacks to more than {} bytes.", maxBytes));
    }
    return output;
}

} // namespace

std::string Compress(std::string_view data) {
    z_stream stream = StreamOver(data);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const StreamGuard guard(&stream, deflateEnd);
    return Drain(stream, deflate, Z_FINISH, SIZE_MAX);
}

std::string Decompress(std::string_view data, size_t maxBytes) {
    z_stream stream = StreamOver(data);
    if (inflateInit2(&stream, WindowBits) != Z_OK) throw std::bad_alloc();
    const StreamGuard guard(&stream, inflateEnd);
    return Drain(stream, inflate, Z_NO_FLUSH, maxBytes);
}

bool HasHeader(std::string_view data) {
    return data.starts_with("\x1F\x8B");
}

} // namespace pitfold::Gzip
