tesk_fuzz(NAME particle_file VARIANT editor DEPENDS model testsupport)
