#pragma once
// "オフィシャルＨＰへ" (menu command 33001): the maker's web page, whose address is this one
// setting. Only an http or https address is handed to the desktop.
extern const char* g_szOfficialPageUrl;

// 1 when the address was handed on; 0 when it is not a plain http(s) address.
int OpenOfficialPage(const char* address = g_szOfficialPageUrl);
