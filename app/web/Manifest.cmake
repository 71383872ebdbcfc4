# cmake -DPAGE=dir -P Manifest.cmake: writes ringhold-files.json, the size in bytes of each file
# the page downloads, from which the page's loading bar tells how far it has come.
set(json "{")
set(sep "")
foreach(name ringhold.js ringhold.wasm ringhold.data ringhold-page.js index.html)
    file(SIZE ${PAGE}/${name} size)
    string(APPEND json "${sep}\"${name}\": ${size}")
    set(sep ", ")
endforeach()
file(WRITE ${PAGE}/ringhold-files.json "${json}}\n")
