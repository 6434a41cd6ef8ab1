// bench_content_load: how fast a large song-content file becomes a chart, next to peers measured
// in the same run.
//
//   decipher   CryptoHelper::DeCryptContentFile   vs  direct OpenSSL: SHA-256, PBKDF2, EVP decipher
//   parse      BinaryContentFile + CombineTracks  vs  libsmf's smf_load_from_memory, same bytes
//   generate   ContentNoteGenerator::GenerateNotes on the plain bytes (parse included)
//   load       NoteGeneration::LoadFileContent on the enciphered bytes (everything)
//
// Every figure is the median of several repetitions. Destruction is not timed on either side
// (libsmf's smf_delete is quadratic, so its loads are never freed at all). The last three lines
// are ratios of medians for scripts: decipher_vs_openssl, parse_vs_libsmf,
// load_vs_decipher_plus_parse.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <openssl/evp.h>
#include <smf.h>
#include <sys/resource.h>

#include "BuildSettings.h"
#include "MidiTrack.h"
#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/NoteGeneration.h"
#include "content/NoteRanges.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kTracks = 16;
constexpr int kEventsPerTrack = 66000;  // 16 x 66000 > 1,000,000

// A big chart: overlapping notes over all five difficulty ranges under running status, some
// controllers and pitch bends, and a tempo change every few hundred events in the first track.
Bytes MakeContent() {
  std::mt19937 rng(20240601);
  auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  std::vector<hb::tools::MidiTrack> tracks;
  for (int t = 0; t < kTracks; ++t) {
    hb::tools::MidiTrack track(true);
    track.Text(0, 0x03, "Chart " + std::to_string(t));
    const auto channel = static_cast<std::uint8_t>(t % 16);
    std::vector<std::uint8_t> open;
    for (int i = 0; i < kEventsPerTrack; ++i) {
      const auto delta = static_cast<std::uint32_t>(roll(0, 3) == 0 ? 0 : roll(1, 120));
      if (t == 0 && i % 500 == 0) {
        track.Tempo(delta, static_cast<std::uint32_t>(roll(300000, 800000)));
      } else if (i % 50 == 25) {
        track.Channel(delta, 0xB0 | channel, {7, static_cast<std::uint8_t>(roll(0, 127))});
      } else if (i % 97 == 0) {
        track.Channel(delta, 0xE0 | channel, {static_cast<std::uint8_t>(roll(0, 127)), 64});
      } else if (open.size() < 4 && (open.empty() || roll(0, 1) == 0)) {
        const auto range = static_cast<std::size_t>(roll(0, 4));
        const int low = Velvora::Data::kLowestNotes[range], high = Velvora::Data::kHighestNotes[range];
        const auto note = static_cast<std::uint8_t>(low + roll(0, high - low));
        track.NoteOn(delta, channel, note, static_cast<std::uint8_t>(roll(1, 127)));
        open.push_back(note);
      } else {
        const auto which = static_cast<std::size_t>(roll(0, static_cast<int>(open.size()) - 1));
        track.NoteOn(delta, channel, open[which], 0);  // velocity 0: note off, same status
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(which));
      }
    }
    for (std::uint8_t note : open) track.NoteOn(10, channel, note, 0);
    tracks.push_back(track.End());
  }
  return hb::tools::MidiFile(1, 480, tracks);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds of `work` per repetition, after one untimed warm-up.
std::vector<double> Time(int repetitions, const std::function<void()>& work) {
  work();
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return times;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The shortest direct OpenSSL code for what DeCryptContentFile does.
Bytes OpenSslDecipher(const Bytes& enciphered) {
  const char* phrase = hb::BuildSettings::kContentPassPhrase;
  unsigned char digest[32];
  EVP_Digest(phrase, std::strlen(phrase), digest, nullptr, EVP_sha256(), nullptr);
  unsigned char keyAndIv[48];
  PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(digest), 32, hb::BuildSettings::kContentSalt.data(), 8, 1000,
                    EVP_sha1(), 48, keyAndIv);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyAndIv, keyAndIv + 32);
  Bytes plain(enciphered.size() + 16);
  int written = 0, finished = 0;
  EVP_DecryptUpdate(context.get(), plain.data(), &written, enciphered.data(), static_cast<int>(enciphered.size()));
  if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &finished) != 1) std::abort();
  plain.resize(
      static_cast<std::size_t>(written + finished));  // NOLINT(bugprone-misplaced-widening-cast): at most size + 16
  return plain;
}

void Report(const char* name, const std::vector<double>& times) {
  std::printf("%-44s median %9.3f ms  (min %9.3f, max %9.3f, n=%zu)\n", name, Median(times),
              *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
              times.size());
}

}  // namespace

int main() {
  using namespace Velvora;
  const Bytes plain = MakeContent();
  const Bytes enciphered = Content::CryptoHelper::EnCryptContentFile(plain);
  std::size_t eventCount = 0, noteCount = 0;
  {
    Synth::BinaryContent::BinaryContentFile file(plain);
    for (const auto& track : file.tracks) eventCount += track.midiEvents.size();
    Data::ContentNoteGenerator().GenerateNotes(
        plain, Data::Difficulty::Easy, {}, [&](const std::vector<Data::NoteData>& notes) { noteCount = notes.size(); },
        {});
  }
  std::printf("content: %d tracks, %zu events, %zu plain bytes, %zu enciphered bytes, %zu Easy notes\n\n", kTracks,
              eventCount, plain.size(), enciphered.size(), noteCount);

  if (Content::CryptoHelper::DeCryptContentFile(enciphered) != plain || OpenSslDecipher(enciphered) != plain) {
    std::fprintf(stderr, "bench_content_load: the decipherments disagree\n");
    return 1;
  }

  const auto ourDecipher = Time(21, [&] { Content::CryptoHelper::DeCryptContentFile(enciphered); });
  const auto sslDecipher = Time(21, [&] { OpenSslDecipher(enciphered); });

  std::optional<Synth::BinaryContent::BinaryContentFile> parsed;
  std::vector<double> ourParse;
  for (int i = 0; i < 8; ++i) {
    parsed.reset();  // untimed, like libsmf's never-run smf_delete
    const auto start = Clock::now();
    parsed.emplace(plain);
    parsed->CombineTracks();
    if (i > 0) ourParse.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  parsed.reset();

  const auto generate =
      Time(7, [&] { Data::ContentNoteGenerator().GenerateNotes(plain, Data::Difficulty::Easy, {}, {}, {}); });
  const auto load = Time(7, [&] { Data::NoteGeneration::LoadFileContent(enciphered, Data::Difficulty::Easy, {}, {}); });
  const double ourPeak = PeakMegabytes();

  // libsmf prints warnings about nothing much on the glib log; keep the report readable.
  g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  std::vector<double> libsmf;
  for (int i = 0; i < 6; ++i) {
    const auto start = Clock::now();
    smf_t* smf = smf_load_from_memory(plain.data(), static_cast<int>(plain.size()));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (smf == nullptr) {
      std::fprintf(stderr, "bench_content_load: libsmf rejected the content\n");
      return 1;
    }
    if (i > 0) libsmf.push_back(ms);  // never freed: smf_delete takes seconds
  }

  Report("decipher: CryptoHelper::DeCryptContentFile", ourDecipher);
  Report("decipher: direct OpenSSL (SHA-256+PBKDF2+EVP)", sslDecipher);
  Report("parse: BinaryContentFile + CombineTracks", ourParse);
  Report("parse: libsmf smf_load_from_memory", libsmf);
  Report("generate: ContentNoteGenerator (Easy)", generate);
  Report("load: NoteGeneration::LoadFileContent", load);
  std::printf("peak memory: %.1f MB after our runs, %.1f MB with libsmf's never-freed loads\n\n", ourPeak,
              PeakMegabytes());

  std::printf("decipher_vs_openssl: %.3f\n", Median(ourDecipher) / Median(sslDecipher));
  std::printf("parse_vs_libsmf: %.3f\n", Median(ourParse) / Median(libsmf));
  std::printf("load_vs_decipher_plus_parse: %.3f\n", Median(load) / (Median(ourDecipher) + Median(ourParse)));
  return 0;
}
