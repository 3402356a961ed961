#include "script/command_table.h"

#include <cstring>

#include "script/commands.h"
#include "script/scr_sjis.h"
#include "script/named_node.h"

const char* const g_apszCommandNames[kCommandCount + 1] = {
    /*   0 */ "nop", "debug", "def", "var", "array", "que", "stack", "pool",
    /*   8 */ "enque", "deque", "push", "pop", "pick", "insp", "delp", "swap",
    /*  16 */ "global", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  24 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  32 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  40 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  48 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  56 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  64 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  72 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  80 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  88 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  96 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 104 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 112 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 120 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 128 */ "title", "memo", "menu", "snap", "mode", "set", "layer", "msg",
    /* 136 */ "exit", "pause", "wait", "call", "ret", "backtitle", "float", "fnt",
    /* 144 */ "save", "load", "saveenable", "savedisable", "loadenable", "loaddisable", "skipenable", "skipdisable",
    /* 152 */ "max", "min", "num", "str", "rand", "clrbacklog", "dummy", "wbl",
    /* 160 */ "wnd", "btn", "spr", "ch", "bg", "anm", "ss", "gg",
    /* 168 */ "bgm", "env", "se", "cv", "dummy", "dummy", "dummy", "dummy",
    /* 176 */ "bgmon", "bgmoff", "envon", "envoff", "seon", "seoff", "cvon", "cvoff",
    /* 184 */ "avi", "movie", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 192 */ "cls", "print", "slct", "fill", "mono", "ofs", "scroll", "move",
    /* 200 */ "ef", "efex", "bout", "bin", "wout", "win", "dummy", "ud",
    /* 208 */ "udwait", "readal", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 216 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 224 */ "wndon", "wndoff", "chon", "choff", "bgon", "bgoff", "cgon", "cgoff",
    /* 232 */ "ssset", "ssreset", "sson", "ssoff", "anmon", "anmoff", "anmenable", "anmdisable",
    /* 240 */ "anmnum", "btnset", "btnreset", "btnon", "btnoff", "btnenable", "btndisable", "rbtn",
    /* 248 */ "ggon", "ggoff", "raster", "bmp", "fall", "filter", "dummy",
    "",
};

// Handlers of the commands whose subsystems are not built yet are null here; the executor
// skips a null handler. Each such entry names the handler that belongs in it.
ScrCommandHandler g_apfnCommandHandlers[kCommandCount] = {
    /*   0 nop         */ Cmd_nop,
    /*   1 debug       */ nullptr,  // Cmd_debug
    /*   2 def         */ nullptr,  // Cmd_def
    /*   3 var         */ nullptr,  // Cmd_var
    /*   4 array       */ nullptr,  // Cmd_array
    /*   5 que         */ nullptr,  // Cmd_que
    /*   6 stack       */ nullptr,  // Cmd_stack
    /*   7 pool        */ nullptr,  // Cmd_pool
    /*   8 enque       */ nullptr,  // Cmd_enque
    /*   9 deque       */ nullptr,  // Cmd_deque
    /*  10 push        */ nullptr,  // Cmd_push
    /*  11 pop         */ nullptr,  // Cmd_pop
    /*  12 pick        */ Cmd_nop,
    /*  13 insp        */ Cmd_nop,
    /*  14 delp        */ Cmd_nop,
    /*  15 swap        */ Cmd_nop,
    /*  16 global      */ nullptr,  // Cmd_global
    /*  17 dummy       */ Cmd_nop,
    /*  18 dummy       */ Cmd_nop,
    /*  19 dummy       */ Cmd_nop,
    /*  20 dummy       */ Cmd_nop,
    /*  21 dummy       */ Cmd_nop,
    /*  22 dummy       */ Cmd_nop,
    /*  23 dummy       */ Cmd_nop,
    /*  24 dummy       */ Cmd_nop,
    /*  25 dummy       */ Cmd_nop,
    /*  26 dummy       */ Cmd_nop,
    /*  27 dummy       */ Cmd_nop,
    /*  28 dummy       */ Cmd_nop,
    /*  29 dummy       */ Cmd_nop,
    /*  30 dummy       */ Cmd_nop,
    /*  31 dummy       */ Cmd_nop,
    /*  32 dummy       */ Cmd_nop,
    /*  33 dummy       */ Cmd_nop,
    /*  34 dummy       */ Cmd_nop,
    /*  35 dummy       */ Cmd_nop,
    /*  36 dummy       */ Cmd_nop,
    /*  37 dummy       */ Cmd_nop,
    /*  38 dummy       */ Cmd_nop,
    /*  39 dummy       */ Cmd_nop,
    /*  40 dummy       */ Cmd_nop,
    /*  41 dummy       */ Cmd_nop,
    /*  42 dummy       */ Cmd_nop,
    /*  43 dummy       */ Cmd_nop,
    /*  44 dummy       */ Cmd_nop,
    /*  45 dummy       */ Cmd_nop,
    /*  46 dummy       */ Cmd_nop,
    /*  47 dummy       */ Cmd_nop,
    /*  48 dummy       */ Cmd_nop,
    /*  49 dummy       */ Cmd_nop,
    /*  50 dummy       */ Cmd_nop,
    /*  51 dummy       */ Cmd_nop,
    /*  52 dummy       */ Cmd_nop,
    /*  53 dummy       */ Cmd_nop,
    /*  54 dummy       */ Cmd_nop,
    /*  55 dummy       */ Cmd_nop,
    /*  56 dummy       */ Cmd_nop,
    /*  57 dummy       */ Cmd_nop,
    /*  58 dummy       */ Cmd_nop,
    /*  59 dummy       */ Cmd_nop,
    /*  60 dummy       */ Cmd_nop,
    /*  61 dummy       */ Cmd_nop,
    /*  62 dummy       */ Cmd_nop,
    /*  63 dummy       */ Cmd_nop,
    /*  64 dummy       */ Cmd_nop,
    /*  65 dummy       */ Cmd_nop,
    /*  66 dummy       */ Cmd_nop,
    /*  67 dummy       */ Cmd_nop,
    /*  68 dummy       */ Cmd_nop,
    /*  69 dummy       */ Cmd_nop,
    /*  70 dummy       */ Cmd_nop,
    /*  71 dummy       */ Cmd_nop,
    /*  72 dummy       */ Cmd_nop,
    /*  73 dummy       */ Cmd_nop,
    /*  74 dummy       */ Cmd_nop,
    /*  75 dummy       */ Cmd_nop,
    /*  76 dummy       */ Cmd_nop,
    /*  77 dummy       */ Cmd_nop,
    /*  78 dummy       */ Cmd_nop,
    /*  79 dummy       */ Cmd_nop,
    /*  80 dummy       */ Cmd_nop,
    /*  81 dummy       */ Cmd_nop,
    /*  82 dummy       */ Cmd_nop,
    /*  83 dummy       */ Cmd_nop,
    /*  84 dummy       */ Cmd_nop,
    /*  85 dummy       */ Cmd_nop,
    /*  86 dummy       */ Cmd_nop,
    /*  87 dummy       */ Cmd_nop,
    /*  88 dummy       */ Cmd_nop,
    /*  89 dummy       */ Cmd_nop,
    /*  90 dummy       */ Cmd_nop,
    /*  91 dummy       */ Cmd_nop,
    /*  92 dummy       */ Cmd_nop,
    /*  93 dummy       */ Cmd_nop,
    /*  94 dummy       */ Cmd_nop,
    /*  95 dummy       */ Cmd_nop,
    /*  96 dummy       */ Cmd_nop,
    /*  97 dummy       */ Cmd_nop,
    /*  98 dummy       */ Cmd_nop,
    /*  99 dummy       */ Cmd_nop,
    /* 100 dummy       */ Cmd_nop,
    /* 101 dummy       */ Cmd_nop,
    /* 102 dummy       */ Cmd_nop,
    /* 103 dummy       */ Cmd_nop,
    /* 104 dummy       */ Cmd_nop,
    /* 105 dummy       */ Cmd_nop,
    /* 106 dummy       */ Cmd_nop,
    /* 107 dummy       */ Cmd_nop,
    /* 108 dummy       */ Cmd_nop,
    /* 109 dummy       */ Cmd_nop,
    /* 110 dummy       */ Cmd_nop,
    /* 111 dummy       */ Cmd_nop,
    /* 112 dummy       */ Cmd_nop,
    /* 113 dummy       */ Cmd_nop,
    /* 114 dummy       */ Cmd_nop,
    /* 115 dummy       */ Cmd_nop,
    /* 116 dummy       */ Cmd_nop,
    /* 117 dummy       */ Cmd_nop,
    /* 118 dummy       */ Cmd_nop,
    /* 119 dummy       */ Cmd_nop,
    /* 120 dummy       */ Cmd_nop,
    /* 121 dummy       */ Cmd_nop,
    /* 122 dummy       */ Cmd_nop,
    /* 123 dummy       */ Cmd_nop,
    /* 124 dummy       */ Cmd_nop,
    /* 125 dummy       */ Cmd_nop,
    /* 126 dummy       */ Cmd_nop,
    /* 127 dummy       */ Cmd_nop,
    /* 128 title       */ nullptr,  // Cmd_title
    /* 129 memo        */ nullptr,  // Cmd_memo
    /* 130 menu        */ Cmd_nop,
    /* 131 snap        */ Cmd_nop,
    /* 132 mode        */ nullptr,  // Cmd_mode
    /* 133 set         */ Cmd_nop,
    /* 134 layer       */ Cmd_nop,
    /* 135 msg         */ Cmd_nop,
    /* 136 exit        */ nullptr,  // Cmd_exit
    /* 137 pause       */ nullptr,  // Cmd_pause
    /* 138 wait        */ nullptr,  // Cmd_wait
    /* 139 call        */ Cmd_nop,
    /* 140 ret         */ Cmd_nop,
    /* 141 backtitle   */ nullptr,  // Cmd_backtitle
    /* 142 float       */ nullptr,  // Cmd_float
    /* 143 fnt         */ nullptr,  // Cmd_fnt
    /* 144 save        */ Cmd_nop,
    /* 145 load        */ Cmd_nop,
    /* 146 saveenable  */ nullptr,  // Cmd_saveenable
    /* 147 savedisable */ nullptr,  // Cmd_savedisable
    /* 148 loadenable  */ nullptr,  // Cmd_loadenable
    /* 149 loaddisable */ nullptr,  // Cmd_loaddisable
    /* 150 skipenable  */ nullptr,  // Cmd_skipenable
    /* 151 skipdisable */ nullptr,  // Cmd_skipdisable
    /* 152 max         */ nullptr,  // Cmd_max
    /* 153 min         */ nullptr,  // Cmd_min
    /* 154 num         */ nullptr,  // Cmd_num
    /* 155 str         */ nullptr,  // Cmd_str
    /* 156 rand        */ nullptr,  // Cmd_rand
    /* 157 clrbacklog  */ nullptr,  // Cmd_clrbacklog
    /* 158 dummy       */ Cmd_nop,
    /* 159 wbl         */ nullptr,  // Cmd_wbl
    /* 160 wnd         */ nullptr,  // Cmd_wnd
    /* 161 btn         */ nullptr,  // Cmd_btn
    /* 162 spr         */ nullptr,  // Cmd_spr
    /* 163 ch          */ nullptr,  // Cmd_ch
    /* 164 bg          */ nullptr,  // Cmd_bg
    /* 165 anm         */ Cmd_nop,
    /* 166 ss          */ Cmd_nop,
    /* 167 gg          */ nullptr,  // Cmd_gg
    /* 168 bgm         */ Cmd_nop,
    /* 169 env         */ Cmd_nop,
    /* 170 se          */ Cmd_nop,
    /* 171 cv          */ nullptr,  // Cmd_cv
    /* 172 dummy       */ Cmd_nop,
    /* 173 dummy       */ Cmd_nop,
    /* 174 dummy       */ Cmd_nop,
    /* 175 dummy       */ Cmd_nop,
    /* 176 bgmon       */ nullptr,  // Cmd_bgmon
    /* 177 bgmoff      */ nullptr,  // Cmd_bgmoff
    /* 178 envon       */ nullptr,  // Cmd_envon
    /* 179 envoff      */ nullptr,  // Cmd_envoff
    /* 180 seon        */ nullptr,  // Cmd_seon
    /* 181 seoff       */ nullptr,  // Cmd_seoff
    /* 182 cvon        */ nullptr,  // Cmd_cvon
    /* 183 cvoff       */ nullptr,  // Cmd_cvoff
    /* 184 avi         */ nullptr,  // Cmd_avi
    /* 185 movie       */ nullptr,  // Cmd_movie
    /* 186 dummy       */ Cmd_nop,
    /* 187 dummy       */ Cmd_nop,
    /* 188 dummy       */ Cmd_nop,
    /* 189 dummy       */ Cmd_nop,
    /* 190 dummy       */ Cmd_nop,
    /* 191 dummy       */ Cmd_nop,
    /* 192 cls         */ nullptr,  // Cmd_cls
    /* 193 print       */ Cmd_nop,
    /* 194 slct        */ Cmd_nop,
    /* 195 fill        */ nullptr,  // Cmd_fill
    /* 196 mono        */ nullptr,  // Cmd_mono
    /* 197 ofs         */ Cmd_nop,
    /* 198 scroll      */ Cmd_nop,
    /* 199 move        */ Cmd_nop,
    /* 200 ef          */ nullptr,  // Cmd_ef
    /* 201 efex        */ nullptr,  // Cmd_efex
    /* 202 bout        */ nullptr,  // Cmd_bout
    /* 203 bin         */ nullptr,  // Cmd_bin
    /* 204 wout        */ nullptr,  // Cmd_wout
    /* 205 win         */ nullptr,  // Cmd_win
    /* 206 dummy       */ Cmd_nop,
    /* 207 ud          */ nullptr,  // Cmd_ud
    /* 208 udwait      */ Cmd_nop,
    /* 209 readal      */ nullptr,  // Cmd_readal
    /* 210 dummy       */ Cmd_nop,
    /* 211 dummy       */ Cmd_nop,
    /* 212 dummy       */ Cmd_nop,
    /* 213 dummy       */ Cmd_nop,
    /* 214 dummy       */ Cmd_nop,
    /* 215 dummy       */ Cmd_nop,
    /* 216 dummy       */ Cmd_nop,
    /* 217 dummy       */ Cmd_nop,
    /* 218 dummy       */ Cmd_nop,
    /* 219 dummy       */ Cmd_nop,
    /* 220 dummy       */ Cmd_nop,
    /* 221 dummy       */ Cmd_nop,
    /* 222 dummy       */ Cmd_nop,
    /* 223 dummy       */ Cmd_nop,
    /* 224 wndon       */ nullptr,  // Cmd_wndon
    /* 225 wndoff      */ nullptr,  // Cmd_wndoff
    /* 226 chon        */ nullptr,  // Cmd_chon
    /* 227 choff       */ nullptr,  // Cmd_choff
    /* 228 bgon        */ nullptr,  // Cmd_bgon
    /* 229 bgoff       */ nullptr,  // Cmd_bgoff
    /* 230 cgon        */ nullptr,  // Cmd_cgon
    /* 231 cgoff       */ nullptr,  // Cmd_bgoff
    /* 232 ssset       */ Cmd_nop,
    /* 233 ssreset     */ Cmd_nop,
    /* 234 sson        */ Cmd_nop,
    /* 235 ssoff       */ Cmd_nop,
    /* 236 anmon       */ Cmd_nop,
    /* 237 anmoff      */ Cmd_nop,
    /* 238 anmenable   */ Cmd_nop,
    /* 239 anmdisable  */ Cmd_nop,
    /* 240 anmnum      */ nullptr,  // Cmd_anmnum
    /* 241 btnset      */ nullptr,  // Cmd_btnset
    /* 242 btnreset    */ nullptr,  // Cmd_btnreset
    /* 243 btnon       */ nullptr,  // Cmd_btnon
    /* 244 btnoff      */ nullptr,  // Cmd_btnoff
    /* 245 btnenable   */ nullptr,  // Cmd_btnenable
    /* 246 btndisable  */ nullptr,  // Cmd_btndisable
    /* 247 rbtn        */ nullptr,  // Cmd_rbtn
    /* 248 ggon        */ nullptr,  // Cmd_ggon
    /* 249 ggoff       */ nullptr,  // Cmd_ggoff
    /* 250 raster      */ nullptr,  // Cmd_raster
    /* 251 bmp         */ nullptr,  // Cmd_bmp
    /* 252 fall        */ nullptr,  // Cmd_fall
    /* 253 filter      */ nullptr,  // Cmd_filter
    /* 254 dummy       */ Cmd_nop,
};

int32_t g_nCommandId = -1;

void Cmd_nop() {}

namespace {
int* s_pScreenChanging = nullptr;
int* s_pFadeOut = nullptr;

bool WordIs(const char* w, const char* const* list) {
  for (; *list; ++list) {
    if (std::strcmp(w, *list) == 0) return true;
  }
  return false;
}

const char* const kScreenChangingWords[] = {"chon", "choff", "bgon", "bgoff", "cgon", "cgoff", "mono", "fill", nullptr};
const char* const kEffectWords[] = {"ef", "ud", "bout", "bin", "wout", "win", nullptr};
const char* const kWaitWords[] = {"ef", "ud", "bout", "bin", "wout", "win", "pause", "wait", "wndon", "wndoff", nullptr};
}  // namespace

void ScrSetScreenFlagTargets(int* screenChanging, int* fadeOut) {
  s_pScreenChanging = screenChanging;
  s_pFadeOut = fadeOut;
}

int ScrReadKeyword(const char** pos, char* word, int* waits) {
  if (waits) *waits = 0;
  const char* p = *pos;
  int n = 0;
  while (n < 32 && (ScrIsAsciiLetter(*p) || ScrIsDigit(*p) || *p == '_')) word[n++] = *p++;
  word[n] = '\0';
  *pos = p;
  int id = FindStringInTable(g_apszCommandNames, word);
  if (id < 0) return -1;
  if (WordIs(word, kScreenChangingWords) && s_pScreenChanging) *s_pScreenChanging = 1;
  if (WordIs(word, kEffectWords)) {
    if (s_pScreenChanging) *s_pScreenChanging = 0;
    if (s_pFadeOut) *s_pFadeOut = 0;
  }
  if (waits && WordIs(word, kWaitWords)) *waits = 1;
  return id;
}
