# The platform folders each folder builds on besides vb (which every folder builds on, and which builds
# on none). Read by the build and by the layering check, so that what a folder may include is said once.
set(PLATFORM_DEPS_ui forms)
