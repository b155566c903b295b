# Job detail's connections and outreach: the pure text rules and the brief formatter, the
# people list and the per-person action models over the loopback backend on a manual clock,
# and, in quick/, the section, rows, sheets and the import prompt over the real objects with
# a runner of their own that hands them `connectionsWorld`.
pellora_test_folder(connections LIBS pellora_fakebackend)
