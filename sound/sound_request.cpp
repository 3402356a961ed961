// PlaySoundByKind: the per-kind records, the player's switches, the voice's speaker and lip sync,
// and the lookup of the file (loose Ogg, loose WAV, Ogg member, WAV member).
#include "sound/sound_request.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_base.h"
#include "base/error_box.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "scene/frame_state.h"
#include "scene/scene_tables.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/sound_state.h"

const BgmLoopEntry g_aBgmLoops[kBgmLoops] = {
    {"bgm01", 0, 0}, {"bgm02", 0, 0}, {"bgm03", 0, 0}, {"bgm04", 0, 0}, {"bgm05", 0, 0},
    {"bgm06", 0, 0}, {"bgm07", 0, 0}, {"bgm08", 0, 0}, {"bgm09", 0, 0}, {"bgm10", 0, 0},
    {"bgm11", 0, 0}, {"bgm12", 0, 0}, {"bgm13", 0, 0}, {"bgm14", 0, 0},
};

namespace {

// Lip-sync files are a few hundred bytes; anything far larger is not one.
constexpr int64_t kMaxWholeFile = 1 << 20;
// A loose path this long cannot name a file of the game's folders: it counts as missing.
constexpr size_t kMaxPath = 259;

bool Loaded(int ch) { return g_Sound.channels[ch].m_szFile[0] != '\0'; }

void Remember(char (&field)[32], const char* name) { plat::CopyCut(field, sizeof field, name); }

bool LooseFile(const std::string& path) { return path.size() <= kMaxPath && plat::FileExists(path.c_str()); }

VoiceSpeakers* Speakers() { return g_cApp.m_pVoiceSpeakers; }

// The lip-sync data of a voice, when a speaker that may move its mouth is shown.
void LoadLipSync(const std::string& cogName, const std::string& cogPath) {
  VoiceSpeakers* vs = Speakers();
  if (!vs || !IsAnimatedSpriteShown(-2)) return;
  uint8_t* data = vs->m_pCogData;
  vs->m_pCogData = nullptr;
  size_t size = 0;
  int ok = 0;
  if (cogName.empty()) {
    std::free(data);
    data = nullptr;
  } else {
    CArc* arc = g_pCvArcOpen.load();
    ok = LoadWholeFile(arc, cogName.c_str(), arc ? nullptr : cogPath.c_str(), &data, &size);
  }
  vs->SetCogData(data, size);
  if (ok && g_nPendState != PND_BACKLOG) vs->StartLipSync(cogName.c_str());
}

}  // namespace

int FindBgmLoop(const char* name, uint32_t* loopStart, uint32_t* loopEnd) {
  for (const BgmLoopEntry& row : g_aBgmLoops) {
    if (name && strncasecmp(name, row.name, std::strlen(row.name)) == 0) {
      *loopStart = row.loopStart;
      *loopEnd = row.loopEnd == 0 || row.loopEnd <= row.loopStart ? kNoLoop : row.loopEnd;
      return 1;
    }
  }
  *loopStart = kNoLoop;
  *loopEnd = kNoLoop;
  return 0;
}

int LoadWholeFile(CArc* arc, const char* member, const char* path, uint8_t** out, size_t* size) {
  std::free(*out);
  *out = nullptr;
  if (size) *size = 0;
  if (arc) {
    const int64_t n = arc->GetSize(member);
    if (n < 0 || n > kMaxWholeFile) return 0;
    uint8_t* buf = static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
    if (!buf) return 0;
    if (arc->Read(member, buf, static_cast<size_t>(n)) != n) {
      std::free(buf);
      return 0;
    }
    *out = buf;
    if (size) *size = static_cast<size_t>(n);
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (!path || std::strlen(path) > kMaxPath || !plat::FileExists(path) ||
      !plat::ReadWholeFile(path, &bytes, static_cast<size_t>(kMaxWholeFile)))
    return 0;
  uint8_t* buf = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!buf) return 0;
  std::memcpy(buf, bytes.data(), bytes.size());
  *out = buf;
  if (size) *size = bytes.size();
  return 1;
}

bool SafeGameName(const char* name) {
  if (!name) return false;
  if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  for (const char* p = name; *p;) {
    const char* end = p + std::strcspn(p, "\\/");
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

void SetSeFileVolume(const char* file) {
  // System voices on slot 0 ("aa_sys00" ...) carry a speaker prefix; they still play at the
  // effect attenuation, whichever speaker they name.
  uint32_t row = 0;
  if (!FindVoiceSpeakerA(file, &row)) FindVoiceSpeakerB(file, &row);
  g_nSeFileAtten = g_nSeAtten;
}

bool VoiceLoaded() { return Loaded(SND_VOICE); }

void StopVoice() {
  if (Loaded(SND_VOICE)) g_Sound.channels[SND_VOICE].m_bFinished.store(1);
  StopChannel(&g_Sound, SND_VOICE);
}

void StopVoiceOnAdvance() {
  if (g_bVoiceStopOnAdvance == 1 && Loaded(SND_VOICE)) StopVoice();
}

int PlaySoundByKind(int onceOrMode, char* name, const char* kind, int slot) {
  if (!name || !kind) return 0;
  int ch;
  if (strcasecmp(kind, "bgm") == 0) {
    if (Loaded(SND_BGM)) StopChannel(&g_Sound, SND_BGM);
    g_BgmState.mode = onceOrMode != 0 ? 1 : 2;
    if (g_bBgmOn != 1) {
      Remember(g_BgmState.name, name);
      return 1;
    }
    ch = SND_BGM;
  } else if (strcasecmp(kind, "env") == 0) {
    if (Loaded(SND_ENV)) StopChannel(&g_Sound, SND_ENV);
    g_EnvState.mode = onceOrMode != 0 ? 1 : 2;
    if (g_bSeOn != 1) {
      Remember(g_EnvState.name, name);
      return 1;
    }
    ch = SND_ENV;
  } else if (strcasecmp(kind, "cv") == 0) {
    if (g_bVoiceOn != 1) return 1;
    ch = SND_VOICE;
  } else if (strcasecmp(kind, "se") == 0) {
    slot = std::clamp(slot, 0, 15);
    if (Loaded(SND_SE + slot)) StopSound(SND_SE + slot);
    if (onceOrMode == 0) {
      g_SeState.mode = 1;
    } else if (onceOrMode == 1) {
      StopAllSe();
      slot = 0;
      g_SeState.mode = 3;
    } else if (onceOrMode == 2) {
      g_SeState.mode = 2;
    }
    if (g_bSeOn != 1) return 1;
    ch = SND_SE + slot;
  } else {
    plat::MessageBox(g_hWnd, "サウンドのディレクトリ指定が間違っています。", "デバッグ", plat::MB_OK);
    return 0;
  }

  // Names: the request adds the extensions to a bare name.
  std::string ogg, wav, cog;
  const bool bare = std::strchr(name, '.') == nullptr;
  const size_t max = bare ? kSoundBaseNameMax : kSoundFileNameMax;
  if (std::strlen(name) > max) {
    char text[128];
    std::snprintf(text, sizeof text, "ファイル名の指定が長すぎます\n「 %s 」", name);
    ShowErrorBox(text);
    name[max] = '\0';
  }
  if (bare) {
    ogg = std::string(name) + ".ogg";
    wav = std::string(name) + ".wav";
    cog = std::string(name) + ".cog";
  } else {
    ogg = wav = name;
  }

  SoundChannel& c = g_Sound.channels[ch];
  if (ch == SND_VOICE) {
    uint32_t row = 0;
    const bool inA = FindVoiceSpeakerA(ogg.c_str(), &row) != 0;
    const bool inB = !inA && FindVoiceSpeakerB(ogg.c_str(), &row) != 0;
    if ((!(g_nVoiceFilter & 1) && inA) || (!(g_nVoiceFilter & 2) && inB)) return 1;
    g_nSpeaker = inA ? 7 + static_cast<int>(row) : inB ? static_cast<int>(row) : kSpeakerOther;
    if (g_abVoiceOn[g_nSpeaker] == 0) return 1;
    if (Loaded(SND_VOICE)) StopVoice();
  } else if (ch == SND_BGM) {
    FindBgmLoop(ogg.c_str(), &c.m_nLoopStart, &c.m_nLoopEnd);
  }

  // Ambient sounds lie in the effects folder.
  const std::string dir = std::string(g_szBaseDir) + "\\" + (ch == SND_ENV ? "se" : kind) + "\\";
  const std::string oggPath = dir + ogg, wavPath = dir + wav;

  // An archive missing from the game's folder stays closed and finds no member: a name found
  // nowhere else is told missing, as for an archive without it.
  CArc* arc = ch == SND_BGM ? g_pBgmArc : ch == SND_VOICE ? nullptr : g_pSeArc;
  if (ch == SND_VOICE) {
    if (!g_pCvArcOpen.load() && g_pCvArc && g_pCvArc->Reopen()) g_pCvArcOpen.store(g_pCvArc);
    arc = g_pCvArcOpen.load();
    LoadLipSync(cog, cog.empty() ? std::string() : dir + cog);
  }

  // A name that would lead out of the game's folders is taken for a missing file.
  const bool safe = SafeGameName(name);
  std::string file;  // a loose path or a member name
  const char* found = nullptr;  // the name found, with its extension
  CArc* member = nullptr;
  if (safe && LooseFile(oggPath)) {
    file = oggPath;
    found = ogg.c_str();
  } else if (safe && LooseFile(wavPath)) {
    file = wavPath;
    found = wav.c_str();
  } else if (safe && !arc) {
    // Without the kind's archive only loose files are looked for, and a missing one is let be.
    return 1;
  } else if (safe && arc->GetSize(ogg.c_str()) != -1) {
    file = ogg;
    found = ogg.c_str();
    member = arc;
  } else if (safe && arc->GetSize(wav.c_str()) != -1) {
    file = wav;
    found = wav.c_str();
    member = arc;
  } else {
    char text[128];
    std::snprintf(text, sizeof text, "「 %s 」　サウンドファイルオープンに失敗しました。", name);
    plat::MessageBox(g_hWnd, text, "警告", plat::MB_OK);
    return 0;
  }

  // Effects are not started while skipping; what they would have been is still remembered.
  if (!(ch >= SND_SE && IsSkipping())) {
    c.m_pArc = member;
    if (!PlayChannelFile(file.c_str(), &g_Sound, ch)) {
      c.m_pArc = nullptr;
      return 0;
    }
  }
  if (ch == SND_BGM) Remember(g_BgmState.name, found);
  else if (ch == SND_ENV) Remember(g_EnvState.name, found);
  else if (ch >= SND_SE) Remember(g_SeState.name, found);
  if (ch == SND_SE && g_SeState.mode == 3 && Loaded(SND_SE)) g_nPendState = PND_EFFECT;
  return 1;
}
