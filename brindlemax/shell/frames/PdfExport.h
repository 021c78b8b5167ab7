#pragma once
// Exports the front document as a PDF file the user chooses: every export
// provider of the host that takes the format "Adobe PDF" writes it. Nothing
// happens without a document or when the user cancels.
void ExportPdf();
