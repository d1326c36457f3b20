#pragma once

// Columns source (QString), rule (QString, empty when portable), line (int).
void addSnippetRows();
