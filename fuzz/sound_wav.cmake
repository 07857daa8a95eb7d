tesk_fuzz(NAME sound_wav VARIANT editor LIBS tesk_platform_audio)
