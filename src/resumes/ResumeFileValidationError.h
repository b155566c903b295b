#pragma once

#include <QString>

// Why a resume file may not be uploaded, each with the one text the user sees.
enum class ResumeFileValidationError {
    // Its attributes cannot be read, it is not an ordinary file, or it is a link.
    Unreadable,
    Empty,
    TooLarge,
    NotPDF,
};

QString userMessage(ResumeFileValidationError error);
