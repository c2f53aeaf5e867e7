/*
 * Tests ReadWholeUrl and ReadWholeStream. The cases cover whole files, including empty ones and
 * ones with NUL bytes; paths that cannot be read; names with the "incbin::" prefix resolved
 * through RegisterEmbeddedFile; and streams read from their current position. After reading, the
 * stream must keep its state and exception mask. TempDir gives each test a mkdtemp folder that is
 * removed on destruction.
 */
#include "platform/stream_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/embedded_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/stream_read_XXXXXX";
    // mkdtemp replaces the XXXXXX in the array in place, so the array must be writable.
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ReadWholeUrl, ReadsAFileWhole) {
  TempDir dir;
  // The explicit length 7 keeps the embedded NUL that a plain C string would cut off.
  const std::string content("PSID\0\x01\xff", 7);
  EXPECT_EQ(ReadWholeUrl(dir.Write("t.sid", content)), Bytes(content.begin(), content.end()));
  EXPECT_EQ(ReadWholeUrl(dir.Write("empty.sid", "")), Bytes{});
}

TEST(ReadWholeUrl, MissingFileOrFolderCannotBeRead) {
  TempDir dir;
  EXPECT_EQ(ReadWholeUrl(dir.path() + "/missing.sid"), std::nullopt);
  // A folder and an empty path must both give nullopt rather than empty bytes.
  EXPECT_EQ(ReadWholeUrl(dir.path()), std::nullopt);
  EXPECT_EQ(ReadWholeUrl(""), std::nullopt);
}

TEST(ReadWholeUrl, OpensEmbeddedFilesByName) {
  static const uint8_t tune[] = {'P', 'S', 'I', 'D', 0, 2};
  RegisterEmbeddedFile("ReadTest.sid", tune);
  EXPECT_EQ(ReadWholeUrl("incbin::ReadTest.sid"), Bytes(std::begin(tune), std::end(tune)));
  EXPECT_EQ(ReadWholeUrl("incbin::NotThere.sid"), std::nullopt);
  // Without the prefix the name is a path in the working folder.
  EXPECT_EQ(ReadWholeUrl("ReadTest.sid"), std::nullopt);
}

TEST(ReadWholeStream, ReadsFromThePositionToTheEndAndLeavesTheStreamUsable) {
  std::istringstream in("headerPSIDdata");
  // Reading starts after the 6 bytes of "header" and must end at position 14, the end, without
  // setting eof or fail.
  in.seekg(6);
  EXPECT_EQ(ReadWholeStream(in), (Bytes{'P', 'S', 'I', 'D', 'd', 'a', 't', 'a'}));
  EXPECT_TRUE(in.good());
  EXPECT_EQ(in.tellg(), 14);
  in.seekg(0);
  std::string word;
  in >> word;
  EXPECT_EQ(word, "headerPSIDdata");
}

TEST(ReadWholeStream, ReadsMoreThanOneChunk) {
  std::string big(200000, '\0');
  // 200000 bytes are more than one chunk. The i*7 pattern makes a misplaced or repeated chunk show
  // up.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  std::istringstream in(big);
  EXPECT_EQ(ReadWholeStream(in), Bytes(big.begin(), big.end()));
}

TEST(ReadWholeStream, ReadsWhateverExceptionsTheOwnerAskedFor) {
  struct Case {
    std::ios::iostate exceptions;
    std::ios::iostate state;
    bool readable;
  };
  const std::ios::iostate all = std::ios::eofbit | std::ios::failbit | std::ios::badbit;
  // A stream already in fail or bad state gives nullopt. Reaching the end of the data must not
  // throw, even when eof exceptions were asked for. Afterwards, the state and the mask must be
  // exactly as they were.
  const Case cases[] = {
      {std::ios::goodbit, std::ios::goodbit, true},
      {all, std::ios::goodbit, true},  // the end of the data throws nothing
      {std::ios::eofbit, std::ios::goodbit, true},
      {std::ios::goodbit, std::ios::failbit, false},
      {std::ios::goodbit, std::ios::badbit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exceptions " << c.exceptions << " state " << c.state);
    std::istringstream in("PSID");
    // The state is set before the mask, because setting a mask that matches bits already set would
    // throw at once.
    in.setstate(c.state);
    in.exceptions(c.exceptions);
    std::optional<Bytes> data;
    EXPECT_NO_THROW(data = ReadWholeStream(in));
    EXPECT_EQ(data, c.readable ? std::optional<Bytes>(Bytes{'P', 'S', 'I', 'D'}) : std::nullopt);
    EXPECT_EQ(in.rdstate(), c.state);
    EXPECT_EQ(in.exceptions(), c.exceptions);
  }
}

TEST(ReadWholeStream, ABufferThatFailsWhileReadCannotBeRead) {
  struct Failing : std::streambuf {
    // The buffer throws on its first read. ReadWholeStream must report this as nullopt rather than
    // let the exception escape.
    int_type underflow() override { throw std::runtime_error("device gone"); }
  } buffer;
  std::istream in(&buffer);
  EXPECT_EQ(ReadWholeStream(in), std::nullopt);
}

}  // namespace
