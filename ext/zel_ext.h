/* The interface between the zelworks editor and an extension library.
 *
 * An extension library is a shared object (.so) kept in the installation's "Ext" folder. It exports the
 * eight functions below with C linkage; the editor looks them up by name, in this order, and refuses a
 * library that lacks any of them. All calls come from the editor's window thread, one library at a
 * time, and the library is unloaded after every edit.
 *
 * Conventions:
 *  - strings are zero-terminated UTF-16 (char16_t);
 *  - colours are 32-bit values 0x00BBGGRR;
 *  - an info record is 244 bytes, little-endian: bytes 0..3 hold a 32-bit kind 0..16 naming the built-in
 *    instruction it stands for, the rest depends on the kind (see the editor's documentation);
 *  - the other-data block is opaque to the editor: it keeps a copy and hands it back unchanged.
 *
 * Written for C and C++ compilers; a library maker includes this header and defines the functions. */
#ifndef ZEL_EXT_H
#define ZEL_EXT_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define ZEL_EXT_INFO_SIZE 244
#define ZEL_EXT_PATH_UNITS 256     /* units of the path buffer ZEL_Ext_Init may receive */
#define ZEL_EXT_PATH_MAX_CHARS 115 /* longest working-file path an instruction line can keep */

#ifdef __cplusplus
extern "C" {
#endif

/* Prepares the dialog with the line's current data. `path` holds the line's working file when it
 * names an existing file (room for ZEL_EXT_PATH_UNITS units, writable), else it is null. `infos` holds
 * `info_count` records of ZEL_EXT_INFO_SIZE bytes and `other` holds `other_length` bytes (null and 0
 * when the line has none); both stay valid only during the call. Returns 0 on failure. */
typedef int32_t (*ZEL_Ext_Init_Fn)(char16_t* path, int32_t axis_count, uint8_t* infos, int32_t info_count,
                                   double rate, uint8_t* other, int32_t other_length);
/* The editor's theme colours: dark blue, yellow, near white. */
typedef void (*ZEL_Ext_SetColor_Fn)(uint32_t colour1, uint32_t colour2, uint32_t colour3);
/* Shows the library's modal dialog; 0 when the user cancelled. */
typedef int32_t (*ZEL_Ext_ShowDlg_Fn)(void);
/* Number of info records now held. */
typedef int32_t (*ZEL_Ext_GetCount_Fn)(void);
/* Copies info record `index` into `buffer` (ZEL_EXT_INFO_SIZE bytes). */
typedef void (*ZEL_Ext_GetInfo_Fn)(int32_t index, uint8_t* buffer);
/* The working file path now chosen; the text stays owned by the library. */
typedef const char16_t* (*ZEL_Ext_GetFilePath_Fn)(void);
/* The rate now chosen. */
typedef double (*ZEL_Ext_GetRate_Fn)(void);
/* Sets *data to the library's other-data block and returns its length; the editor copies it at once. */
typedef int32_t (*ZEL_Ext_GetOtherData_Fn)(const uint8_t** data);

int32_t ZEL_Ext_Init(char16_t* path, int32_t axis_count, uint8_t* infos, int32_t info_count, double rate,
                     uint8_t* other, int32_t other_length);
void ZEL_Ext_SetColor(uint32_t colour1, uint32_t colour2, uint32_t colour3);
int32_t ZEL_Ext_ShowDlg(void);
int32_t ZEL_Ext_GetCount(void);
void ZEL_Ext_GetInfo(int32_t index, uint8_t* buffer);
const char16_t* ZEL_Ext_GetFilePath(void);
double ZEL_Ext_GetRate(void);
int32_t ZEL_Ext_GetOtherData(const uint8_t** data);

#ifdef __cplusplus
}
#endif

#endif /* ZEL_EXT_H */
