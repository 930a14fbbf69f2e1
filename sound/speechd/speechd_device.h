#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/pack_texts.h"
#include "sound/device/forwarding_device.h"
#include "sound/speechd/speechd_voice.h"

namespace tripfield {

// A sound device in front of another one that speaks the sound pack's spoken recordings
// through speech-dispatcher, from their texts, in the voice, language and rate the player chose
// there. Everything else (effects, music, a recording the player replaced with a file of their
// own) goes to the device behind, as does every call on a spoken recording: the buffer keeps
// its file's samples, position, volume and so on, but is never played there.
//
// A spoken buffer plays as a DirectSound buffer does: Play starts its text and answers at once,
// the buffer plays until the daemon reports the end, Stop and Release end it at once and leave
// the other words alone, and words played in a row are spoken in that order. Looping plays the
// text once. While the daemon is lost, the buffer plays its file instead. A phrase buffer says
// several recordings' texts as one message, as a number is said.
class SpeechdDevice : public ForwardingDevice {
 public:
  SpeechdDevice(AudioDevice& inner, std::unique_ptr<SpeechdVoice> voice);

  // The device for the game: speech-dispatcher in front of `inner`, or null after one line on
  // stderr when the daemon cannot be reached in time, so the game plays its recordings as
  // before. Nothing is said when `options.stop` ended the wait.
  static std::unique_ptr<SpeechdDevice> Open(AudioDevice& inner,
                                             const SpeechdVoice::Options& options = {});

  SpeechdVoice& Voice() { return *voice_; }
  // The text the daemon speaks for the buffer, or null for one played from its file; and whether
  // it is speaking it now (said, and its end not yet reported).
  const std::string* SpokenText(BufferRef buffer) const;
  bool SpeakingNow(BufferRef buffer);
  // The voice's message for the buffer's text, while it has one.
  std::optional<std::size_t> MessageOf(BufferRef buffer) const;

  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef CreatePhraseBuffer(DeviceRef device, const std::vector<std::string>& paths,
                               const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  using ForwardingDevice::Release;
  void Release(BufferRef buffer) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;
  bool Stop(BufferRef buffer) override;
  std::optional<std::uint32_t> GetStatus(BufferRef buffer) override;

 private:
  struct Spoken {
    std::string text;
    std::optional<std::size_t> message;  // the last said
  };

  bool Speaking(const Spoken& spoken);
  void Silence(std::uint32_t buffer);

  std::unique_ptr<SpeechdVoice> voice_;
  PackTextLookup texts_;
  std::map<std::uint32_t, Spoken> spoken_;  // by the inner device's buffer id
};

}  // namespace tripfield
