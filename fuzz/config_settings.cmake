tesk_fuzz(NAME config_settings VARIANT config DEPENDS core LIBS wenconf_logic)
