# The main window: layout policies, the command palette and the shell's state and rules.
pellora_test_folder(mainwindow LIBS pellora_fakebackend Qt6::Quick)
