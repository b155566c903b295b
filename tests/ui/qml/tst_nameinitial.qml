import QtQuick
import QtTest
import Pellora

// The initial a tile shows for a name with no picture: a company's logo and a contact's
// avatar show the same whole first character, however many code units it takes.
Item {
    id: root
    width: 200
    height: 100

    Component {
        id: logoComponent
        CompanyLogoView {}
    }
    Component {
        id: avatarComponent
        ContactAvatar {}
    }

    TestCase {
        name: "NameInitial"
        when: windowShown

        function test_theTilesShowTheFirstWholeCharacter_data() {
            return [
                { tag: "a plain name", name: "acme", initial: "A" },
                { tag: "an emoji outside the basic plane", name: "\u{1F680} Rocket Labs", initial: "\u{1F680}" },
                { tag: "a flag of two regional indicators", name: "\u{1F1E9}\u{1F1EA} Deutsche Werke", initial: "\u{1F1E9}\u{1F1EA}" },
                { tag: "an emoji joined by zero-width joiners", name: "\u{1F469}\u200D\u{1F4BB} Coders", initial: "\u{1F469}\u200D\u{1F4BB}" },
                { tag: "a letter with a combining accent", name: "e\u0301lan", initial: "E\u0301" },
                { tag: "a leading space", name: "  zeta", initial: "Z" },
                { tag: "a leading left-to-right mark", name: "\u200Eomega", initial: "O" },
                { tag: "a leading zero-width space", name: "\u200Bomega", initial: "O" },
                { tag: "a leading byte-order mark", name: "\uFEFFomega", initial: "O" },
                { tag: "format characters and spaces mixed", name: "\uFEFF \u200B\u200E  omega", initial: "O" },
                { tag: "format characters only", name: "\u200E\u200B\uFEFF", initial: "" },
                { tag: "an empty name", name: "", initial: "" },
                { tag: "blanks only", name: "   ", initial: "" }
            ]
        }
        function test_theTilesShowTheFirstWholeCharacter(data) {
            const logo = createTemporaryObject(logoComponent, root, { companyName: data.name })
            compare(findChild(logo, "placeholder").text, data.initial, "the company logo")
            const avatar = createTemporaryObject(avatarComponent, root, { name: data.name })
            compare(findChild(avatar, "initial").text, data.initial, "the contact avatar")
        }
    }
}
