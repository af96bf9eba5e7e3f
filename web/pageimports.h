#pragma once

// What the page's script gives the calculator core: the few things only a
// browser can do, each a function of the core's "page" imports
// (web/site/brenvix.js, pageImports). Texts cross as a pointer and a length
// in bytes of UTF-8; a text that the script hands back was allocated with
// malloc, ends in a zero byte, and is the caller's to free (null: none).

// clang-format off
#define BRENVIX_PAGE_IMPORT(name) extern "C" __attribute__((import_module("page"), import_name(#name)))
// clang-format on

// The element with the id `id` shows `text`.
BRENVIX_PAGE_IMPORT(setText) void brenvix_page_set_text(const char* id, int idLength, const char* text, int length);
// The element's text.
BRENVIX_PAGE_IMPORT(textOf) char* brenvix_page_text_of(const char* id, int idLength);
// The element's accessible name, where it is not to be its text.
BRENVIX_PAGE_IMPORT(setLabel) void brenvix_page_set_label(const char* id, int idLength, const char* text, int length);
// The document's title.
BRENVIX_PAGE_IMPORT(setTitle) void brenvix_page_set_title(const char* text, int length);
// An error the event raised, for the error dialog once the core has returned.
BRENVIX_PAGE_IMPORT(reportError) void brenvix_page_report_error(const char* message, int length);
// The browser refused to keep the settings.
BRENVIX_PAGE_IMPORT(storageFailed) void brenvix_page_storage_failed();
// The tone of a rejected ratio.
BRENVIX_PAGE_IMPORT(beep) void brenvix_page_beep();
// Tells screen readers `text` (the other amount as it appears) through the
// page's live region; an empty text empties it.
BRENVIX_PAGE_IMPORT(announce) void brenvix_page_announce(const char* text, int length);
// The value stored under `key` in localStorage; null when there is none or it
// cannot be read (which also reports storageFailed).
BRENVIX_PAGE_IMPORT(storageRead) char* brenvix_storage_read(const char* key, int keyLength);
// Stores `text` under `key`; 0 when the browser refuses it.
BRENVIX_PAGE_IMPORT(storageWrite)
int brenvix_storage_write(const char* key, int keyLength, const char* text, int length);
// A field's value (by the number of its Control), its row shown or hidden,
// the unit item checked (the other unchecked; -1 neither).
BRENVIX_PAGE_IMPORT(setValue) void brenvix_dom_set_value(int id, const char* text, int length);
BRENVIX_PAGE_IMPORT(setShown) void brenvix_dom_set_shown(int id, int shown);
BRENVIX_PAGE_IMPORT(setChecked) void brenvix_dom_set_checked(int index);
