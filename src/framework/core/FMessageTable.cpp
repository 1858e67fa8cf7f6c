#include "framework/core/FMessageTable.h"

#include "framework/core/FString.h"
#include "platform/Platform.h"

#include <atomic>

namespace {

constexpr int k_englishLanguageId = 1033;
constexpr int k_frenchLanguageId = 1036;

std::atomic<Language> currentLanguage = Language::k_english;

struct Translations {
    std::string_view english;
    std::string_view french;
};

Translations translations(FMessage message)
{
    switch (message) {
    case FMessage::k_no: return {"No", "Non"};
    case FMessage::k_yes: return {"Yes", "Oui"};
    case FMessage::k_always: return {"Always", "Toujours"};
    case FMessage::k_never: return {"Never", "Jamais"};
    case FMessage::k_alwaysAndNever:
        return {"Always: check at every start, without asking. Never: do not check again.",
                "Toujours : vérifier à chaque démarrage, sans demander. Jamais : ne plus vérifier."};
    case FMessage::k_askForUpdateCheck:
        return {"Do you want to check if an update is available?",
                "Désirez-vous vérifier si une mise à jour est disponible ?"};
    case FMessage::k_soundDriver:
        return {"There was a problem initializing the sound driver. Sound is required to execute this application. "
                "Make sure your drivers are properly installed and up to date.",
                "Le pilote audio n'a pas pu démarrer. Cette application a besoin du son. "
                "Vérifiez que vos pilotes sont bien installés et à jour."};
    case FMessage::k_fileMissing:
        return {"A file required by the application is missing. You should repair the installation of the application.",
                "Il manque un fichier nécessaire à l'application. Veuillez réparer son installation."};
    case FMessage::k_fileCorrupted:
        return {
            "A file required by the application is corrupted. You should repair the installation of the application.",
            "Un fichier nécessaire à l'application est endommagé. Veuillez réparer son installation."};
    case FMessage::k_writeFailed:
        return {"A file could not be saved. Make sure that the disk is not full and that you may write to it.",
                "Un fichier n'a pas pu être enregistré. Vérifiez que le disque n'est ni plein ni protégé en écriture."};
    case FMessage::k_otherInstance:
        return {"The application is already running and does not answer. Close it, then try again.",
                "L'application est déjà ouverte et ne répond pas. Fermez-la, puis réessayez."};
    case FMessage::k_graphicsDrawing:
        return {"There was a problem drawing with the graphics adapter. Make sure its driver is up to date.",
                "La carte graphique n'a pas pu afficher l'image. Vérifiez que son pilote est à jour."};
    case FMessage::k_graphicsStart:
        return {"The graphics adapter could not be started. Make sure its driver is installed and up to date.",
                "La carte graphique n'a pas pu démarrer. Vérifiez que son pilote est installé et à jour."};
    case FMessage::k_notAFile:
        return {"A file required by the application is not a file: a folder or a link stands in its place. Move it "
                "away, then repair the installation of the application.",
                "Un fichier nécessaire à l'application n'en est pas un : un dossier ou un lien occupe sa place. "
                "Déplacez-le, puis réparez l'installation de l'application."};
    case FMessage::k_systemError: break;
    }
    return {"A system error occurred. A system function returned an invalid result.",
            "Une erreur système est survenue. Une fonction du système a renvoyé un résultat incorrect."};
}

} // namespace

Language FMessageTable::language()
{
    return currentLanguage;
}

void FMessageTable::setLanguage(Language language)
{
    currentLanguage = language;
}

std::string_view FMessageTable::text(FMessage message)
{
    const Translations texts = translations(message);
    return language() == Language::k_french ? texts.french : texts.english;
}

Language detectLanguage(const platform::Platform& platform)
{
    const auto chosen = FString::parse<int>(FString::trim(platform.preferences->read("LANGUAGE").value_or("")));
    if (chosen == k_englishLanguageId)
        return Language::k_english;
    return chosen == k_frenchLanguageId || platform.desktop->localeLanguage() == "fr" ? Language::k_french
                                                                                      : Language::k_english;
}
