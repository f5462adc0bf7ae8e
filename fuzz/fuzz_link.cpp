// libFuzzer target: the box protocol with bytes in and events out, no port.
// The input is the box's side of a conversation: the sample decoders read it
// whole, and the handshake, the probe and a sample session get it in pieces
// (each piece's first byte says how long it is and how much time passes
// before it), answering every question Yes a few times and then No.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "acquisition/handshake.h"
#include "acquisition/link_protocol.h"
#include "acquisition/link_session.h"

using namespace lobrix;

namespace {

// Runs the engine over the pieces; every engine must end or wait for
// something, and no reply buffer may grow past the link's.
void Drive(LinkEngine& engine, std::string_view input) {
  double now = 0;
  int questions = 0;
  LinkStep step = engine.Start(now);
  size_t pos = 0;
  for (int rounds = 0; rounds < 10000; ++rounds) {
    if (step.end != LinkEnd::Running) return;
    if (step.question) {
      step = engine.OnAnswer(++questions <= 3 ? Answer::Yes : Answer::No, now);
      continue;
    }
    if (pos >= input.size()) {
      // The box falls silent: only the timers are left.
      if (!step.wakeAt) return;
      now = std::max(now, *step.wakeAt);
      step = engine.OnTimer(now);
      continue;
    }
    const auto head = static_cast<unsigned char>(input[pos++]);
    const size_t length = 1 + head % 16;
    now += (head / 16) * 0.25;
    if (step.wakeAt && now >= *step.wakeAt) {
      step = engine.OnTimer(now);
      continue;
    }
    const std::string_view piece = input.substr(pos, length);
    pos += piece.size();
    step = engine.OnBytes(piece, now);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const LinearWidth& w : {kStandardWidth, kWideWidth}) (void)DecodeQuadrelReply(bytes, w);
  if (auto s = DecodeCamProReply(bytes)) {
    if (s->inRange != (s->rotary < kCamProCountsPerTurn)) __builtin_trap();
  }
  (void)IsShortResetReply(bytes);

  for (bool initialised : {false, true}) {
    QuadrelHandshake hs(initialised);
    Drive(hs, bytes);
  }
  QuadrelProbe probe;
  Drive(probe, bytes);
  for (BoxType box : {BoxType::Quadrel, BoxType::CamProPlus}) {
    LinkState state;
    LinkSession session(state, {box, 1, kStandardWidth}, {0.1, 0.001, kStandardWidth}, 4);
    Drive(session, bytes);
    for (const LinkSample& s : session.Samples())
      if (!s.raw.inRange) __builtin_trap();
  }
  return 0;
}
