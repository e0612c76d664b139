/*
 * Maps each UpdateText code to its UTF-8 text through a table indexed by the code's value, and
 * passes that text through Tr before returning it. Two compile-time checks keep the table in step
 * with the enum. One requires exactly one row per code; the other requires row i to hold code i.
 * Adding a code without a row, or reordering rows, therefore stops the build instead of showing
 * the wrong text. A code outside the table, including kCount, yields an empty string.
 */
#include "update/update_texts.h"
#include "platform/translation.h"

namespace zel {

namespace {

struct TextRow {
  UpdateText code;
  const char* text;
};

// The rows carrying %d are format strings filled by snprintf with a fixed number of int arguments,
// so their count of %d must stay as it is. Log texts end in "\r\n" because the log appends them
// unchanged.
constexpr TextRow kTexts[] = {
    {UpdateText::kWindowCaption, "zelworks更新程序"},
    {UpdateText::kButtonUpdate, "更新"},
    {UpdateText::kButtonCancel, "取消"},
    {UpdateText::kButtonClose, "关闭"},
    {UpdateText::kMainProgramMissing, "找不到主程序！请确定更新程序的位置是否正确\r\n"},
    {UpdateText::kChecking, "正在检查更新，请稍后 ...\r\n"},
    {UpdateText::kAlreadyLatest, "您的程序已经是最新版本了！\r\n"},
    {UpdateText::kNewVersionFormat, "程序有新版本了，新版本为：\r\n%d.%d.%d.%d\r\n"},
    {UpdateText::kUpdateContents, "更新内容为：\r\n"},
    {UpdateText::kLineEnd, "\r\n"},
    {UpdateText::kNoSuitableVersion, "没有适合您的更新版本！\r\n"},
    {UpdateText::kDownloading, "正在下载文件...\r\n"},
    {UpdateText::kDownloadFailed, "文件下载失败！\r\n"},
    {UpdateText::kDownloadDone, "文件下载完成，正在更新...\r\n"},
    {UpdateText::kUpdateComplete, "更新完成！\r\n"},
    {UpdateText::kCannotOpenPackage, "无法打开下载的文件！\r\n"},
    {UpdateText::kPackageChecksumError, "下载的文件校验错误！\r\n"},
    {UpdateText::kPackageFormatError, "下载的文件格式错误！\r\n"},
    {UpdateText::kCannotReplaceFiles, "无法更新文件，请检查程序是否正在运行！\r\n"},
    {UpdateText::kUpdateFailed, "更新失败！\r\n"},
    {UpdateText::kBusyCloseRefused, "正在更新，请先停止更新后再关闭!"},
    {UpdateText::kNoticeCaption, "提示"},
    {UpdateText::kAboutVersionFormat, "%d.%d.%d.%d 版"},
    {UpdateText::kAboutNewVersion, "有新版本了"},
    {UpdateText::kCannotStartUpdater, "无法启动更新程序！"},
    {UpdateText::kWarningCaption, "警告"},
    {UpdateText::kCheckNoServer, "没有设置更新服务器的地址，无法检查更新。\r\n"},
    {UpdateText::kCheckUnreachable, "无法连接更新服务器，请检查网络后再试。\r\n"},
    {UpdateText::kCheckTimedOut, "更新服务器在%d秒内没有回答，请稍后再试。\r\n"},
    {UpdateText::kCheckHttpError, "更新服务器回答错误（HTTP %d），请稍后再试。\r\n"},
    {UpdateText::kCheckBadAnswer, "更新服务器的回答无法识别，请稍后再试。\r\n"},
    {UpdateText::kCheckReleaseInfoFailed, "无法下载新版本的说明，请稍后再试。\r\n"},
    {UpdateText::kCheckForUpdates, "检查更新"},
};
static_assert(sizeof kTexts / sizeof kTexts[0] == size_t(UpdateText::kCount), "one row per text");

// Runs at compile time; it compares each row's code with its position.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i)
    if (kTexts[i].code != UpdateText(i)) return false;
  return true;
}
static_assert(RowsInOrder(), "rows follow the order of UpdateText");

}  // namespace

// kCount and any larger value fall through to the empty string, never past the table's end.
const char* UpdateTextOf(UpdateText text) {
  size_t i = size_t(text);
  return i < size_t(UpdateText::kCount) ? Tr(kTexts[i].text) : "";
}

}  // namespace zel
