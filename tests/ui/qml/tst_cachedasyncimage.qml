import QtQuick
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: imageComponent
        CachedAsyncImage {
            width: 40
            height: 40
            placeholder: Rectangle { objectName: "placeholderShape"; color: "grey" }
        }
    }

    TestCase {
        name: "CachedAsyncImage"
        when: windowShown

        function test_placeholderWithoutAnAddress() {
            const image = createTemporaryObject(imageComponent, root, { fallbackUrl: "https://logos.example/a.png" })
            compare(image.phase, CachedImageLoader.Failure)
            verify(!image.loaded)
            verify(findChild(image, "placeholder").active)
        }

        function test_unfetchableAddressKeepsThePlaceholder() {
            const image = createTemporaryObject(imageComponent, root, { url: "file:///etc/hostname" })
            tryCompare(image, "phase", CachedImageLoader.Failure)
            verify(findChild(image, "placeholder").active)
        }
    }
}
