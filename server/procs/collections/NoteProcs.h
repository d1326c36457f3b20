#pragma once
// Procedures of promissory notes and collection notices.

namespace srv {
void registerPromissoryProcs();
void registerNoticeProcs();
}
